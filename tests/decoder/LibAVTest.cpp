#include "platform/decoder/LibAV.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::string kLibAV = std::string(FW_BIN_DIR) + "/LibAV";

// Loading is once per process, so each refusal runs in a fresh process. That
// process runs the test body again with its own scratch folder, and removes it
// before it leaves.
void expectRefused(const fs::path& scratch, const fs::path& folder, const std::string& mention)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string error;
            const bool ok = fw::libav::load(folder.string(), &error);
            const bool named = error.find(mention) != std::string::npos;
            if (!named)
                std::fprintf(stderr, "%s\n", error.c_str());
            fs::remove_all(scratch);
            // _exit: what a refused dlopen leaves behind is not ours to report.
            _exit(!ok && !fw::libav::loaded() && named ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << folder;
}

}  // namespace

TEST(LibAV, RefusesFoldersWithoutUsableLibraries)
{
    const fw::test::TempDir scratch;
    const fs::path empty = scratch.path() / "empty";
    fs::create_directories(empty);
    expectRefused(scratch.path(), empty, "libavutil.so.57");  // folder empty

    // Every library but one present; the broken one is a text file.
    const fs::path broken = scratch.path() / "broken";
    fs::create_directories(broken);
    for (const auto& entry : fs::directory_iterator(kLibAV))
        fs::copy_file(entry.path(), broken / entry.path().filename());
    fs::remove(broken / "libavformat.so.59");
    std::ofstream(broken / "libavformat.so.59") << "not a library";
    expectRefused(scratch.path(), broken, "libavformat.so.59");
    // Cut short, as by an interrupted copy: refused, not a crash.
    fs::copy_file(fs::path(kLibAV) / "libavformat.so.59", broken / "libavformat.so.59",
                  fs::copy_options::overwrite_existing);
    fs::resize_file(broken / "libavcodec.so.59", 4096);
    expectRefused(scratch.path(), broken, "libavcodec.so.59");
}

TEST(LibAV, LoadsTheBuiltFolderOnceAndResolvesEveryFunction)
{
    std::string error;
    ASSERT_TRUE(fw::libav::load(kLibAV, &error)) << error;
    EXPECT_TRUE(fw::libav::loaded());
    EXPECT_TRUE(fw::libav::load("/nonexistent", &error));  // already loaded: stays so

    const auto& api = fw::libav::api();
    // Bound from the program's folder, not from the system's copies.
    for (void* fn : {(void*)api.av_frame_alloc, (void*)api.avcodec_open2, (void*)api.avformat_open_input,
                     (void*)api.sws_scale}) {
        Dl_info info{};
        ASSERT_NE(dladdr(fn, &info), 0);
        EXPECT_EQ(fs::path(info.dli_fname).parent_path(), fs::path(kLibAV)) << info.dli_fname;
    }
    EXPECT_EQ(api.av_get_pix_fmt("bgra"), AV_PIX_FMT_BGRA);
    EXPECT_STREQ(api.av_get_pix_fmt_name(AV_PIX_FMT_YUV420P), "yuv420p");
    EXPECT_GT(api.sws_isSupportedInput(AV_PIX_FMT_YUV420P), 0);
    EXPECT_EQ(fw::libav::errorText(AVERROR_EOF), "End of file");
    // The animation encoders' libraries come from the folder too.
    for (const char* soname : {"libwebp.so.7", "libwebpmux.so.3", "libx264.so.164", "libvpx.so.7"}) {
        void* handle = dlopen((kLibAV + "/" + soname).c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr) << soname << " is not loaded from the folder";
        if (handle)
            dlclose(handle);
    }
}

// A package carries no LibAV folder: the system's libraries of the same
// sonames are bound instead, and nothing is taken from the build's copy.
TEST(LibAV, WithoutAFolderBindsTheSystemsLibraries)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string error;
            bool ok = fw::libav::load("/nonexistent/LibAV", &error);
            if (!ok)
                std::fprintf(stderr, "%s\n", error.c_str());
            const auto& api = fw::libav::api();
            for (void* fn : {(void*)api.av_frame_alloc, (void*)api.avcodec_open2, (void*)api.avformat_open_input,
                             (void*)api.sws_scale}) {
                Dl_info info{};
                const bool found = ok && dladdr(fn, &info) != 0;
                const std::string file = found ? fs::weakly_canonical(info.dli_fname).string() : "";
                if (!found || file.rfind("/usr/lib/", 0) != 0) {
                    std::fprintf(stderr, "bound from '%s'\n", file.c_str());
                    ok = false;
                }
            }
            _exit(ok && api.av_get_pix_fmt("bgra") == AV_PIX_FMT_BGRA ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(LibAV, ScalesThroughTheLoadedSwscale)
{
    ASSERT_TRUE(fw::libav::load(kLibAV, nullptr));
    const auto& api = fw::libav::api();
    // A 4x2 grey picture in BGRA to 2x1: a flat colour must stay flat.
    uint8_t src[4 * 2 * 4];
    for (size_t i = 0; i < sizeof src; i += 4) {
        src[i] = 10; src[i + 1] = 20; src[i + 2] = 30; src[i + 3] = 255;
    }
    uint8_t dst[2 * 4] = {};
    SwsContext* ctx = api.sws_getContext(4, 2, AV_PIX_FMT_BGRA, 2, 1, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                         nullptr, nullptr, nullptr);
    ASSERT_NE(ctx, nullptr);
    const uint8_t* srcPlanes[] = {src};
    const int srcStride[] = {16};
    uint8_t* dstPlanes[] = {dst};
    const int dstStride[] = {8};
    EXPECT_EQ(api.sws_scale(ctx, srcPlanes, srcStride, 0, 2, dstPlanes, dstStride), 1);
    api.sws_freeContext(ctx);
    EXPECT_EQ(dst[0], 10);
    EXPECT_EQ(dst[1], 20);
    EXPECT_EQ(dst[2], 30);
    EXPECT_EQ(dst[4], 10);
}
