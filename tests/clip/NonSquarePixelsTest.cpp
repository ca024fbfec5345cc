// A clip of non-square samples (DVD-style anamorphic video) opens with the
// width players show it at, and the converter stretches its pictures to the
// output size in one pass, close to FFmpeg's own scale to the same size; clips
// of square samples keep the bytes they always had.
#include "ClipFixture.h"

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <filesystem>

namespace {

using fw::test::quoted;
using fw::test::runCommand;

struct Case {
    const char* file;
    int width, height;      // as shown
    int storedW, storedH;   // as stored, turned
    const char* aspect;
};

constexpr Case kCases[] = {
    {"sar-wide.mp4", 136, 60, 90, 60, "2.27 : 1"},     // 3:2
    {"sar-narrow.mp4", 66, 60, 75, 60, "1.1 : 1"},     // 8:9
    {"sar-dvd.mp4", 214, 120, 180, 120, "1.78 : 1"},   // 32:27
    {"sar-turned.mp4", 60, 136, 60, 90, ".44 : 1"},    // the wide one, a quarter turn
};

std::string cli() { return quoted(std::string(FW_BIN_DIR) + "/framewright-cli"); }

// Runs `convert` on the fixture with the given options; the files written, sorted.
std::vector<std::string> convert(const std::string& file, const std::string& options, const fw::test::TempDir& dir)
{
    const std::string line = cli() + " convert " + quoted(fw::fixtures::path(file)) + " " + options +
                             " --yes --quiet --out-dir " + quoted(dir.path());
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        written.push_back(entry.path().string());
    std::sort(written.begin(), written.end());
    return written;
}

// The first picture of a file as rgb24 bytes, decoded (turned) by the ffmpeg
// command and passed through `filters` when given.
std::string rgbOf(const std::string& file, const std::string& filters = "")
{
    return runCommand("ffmpeg -nostdin -loglevel error -i " + quoted(file) + " -frames:v 1" +
                      (filters.empty() ? "" : " -vf " + filters) + " -f rawvideo -pix_fmt rgb24 -");
}

double psnr(const std::string& a, const std::string& b)
{
    double squared = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
        squared += d * d;
    }
    return squared == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (squared / double(a.size())));
}

}  // namespace

TEST_F(ClipTest, ANonSquareSampleClipOpensWithTheShownSize)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        openAndExpectShownSize(c.file, c.width, c.height, c.aspect);
        // The preview holds the stored samples and fits them as shown.
        EXPECT_EQ(source.frameBitmap().width(), c.storedW);
        EXPECT_EQ(source.frameBitmap().height(), c.storedH);
    }
}

TEST(SampleAspectClip, TheConverterStretchesAsFfmpegScales)
{
    for (const Case& c : kCases) {
        // The shown size, and another the proportion lock derives from a
        // width, with each filter against FFmpeg's like one; "Sawtooth"
        // against the stored picture it picks its pixels from.
        const int height100 = int(std::lrint(100.0 * c.height / c.width));
        const struct {
            std::string options;
            int width, height;
            const char* flags;
            double minimumPsnr;
        } sizes[] = {{"", c.width, c.height, "lanczos", 38},
                     {"--width 100 --filter smooth", 100, height100, "bicubic:param0=1:param1=0", 35},
                     {"--width 100 --filter sawtooth", 100, height100, nullptr, 0}};
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(c.file) + " " + size.options);
            fw::test::TempDir dir;
            const std::vector<std::string> written = convert(c.file, "--end 0.1 --format bmp " + size.options, dir);
            ASSERT_EQ(written.size(), 1u);
            const std::string ours = rgbOf(written[0]);
            ASSERT_EQ(ours.size(), size_t(size.width) * size.height * 3);
            if (!size.flags) {
                // One pass from the stored samples: each pixel is the stored one at the truncated position.
                const std::string stored = rgbOf(fw::fixtures::path(c.file));
                ASSERT_EQ(stored.size(), size_t(c.storedW) * c.storedH * 3);
                int differing = 0;
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) {
                        const size_t from = (size_t(y * c.storedH / size.height) * c.storedW +
                                             size_t(x * c.storedW / size.width)) * 3;
                        differing += ours.compare(size_t(y * size.width + x) * 3, 3, stored, from, 3) != 0;
                    }
                EXPECT_EQ(differing, 0);
                continue;
            }
            const std::string reference = rgbOf(fw::fixtures::path(c.file), "scale=" + std::to_string(size.width) +
                                                                                 ":" + std::to_string(size.height) +
                                                                                 ":flags=" + size.flags);
            ASSERT_EQ(reference.size(), ours.size());
            // Squeezed pictures or a second resampling pass fall far below this.
            EXPECT_GE(psnr(ours, reference), size.minimumPsnr);
        }
    }
}

TEST(SampleAspectClip, SquareSamplesKeepTheirBytes)
{
    // Converter outputs of clips of square samples, as they were before the
    // sample aspect ratio was read (the fixtures are lossless).
    const struct {
        const char* file;
        const char* options;
        const char* md5;
    } cases[] = {
        {"turned-0.mp4", "--end 0.5", "2aeed2370155da85fecbb542f851b721"},
        {"turned-0.mp4", "--end 0.5 --width 150", "efa5665993e682581dadafab82cb0b61"},
        {"turned-0.mp4", "--end 0.5 --width 40 --filter smooth", "f97e144b4893ff644e8c9c5a959a3ca2"},
        {"turned-0.mp4", "--end 0.5 --width 70 --height 30 --no-constrain --filter sawtooth",
         "105542fd7f5b720ee1b22c3935e3a403"},
        {"sar-unset.mp4", "--end 0.5", "2aeed2370155da85fecbb542f851b721"},  // no ratio stated: the same pictures
        {"counter-50fps-16s.mp4", "--end 0.3 --ips 10 --width 100", "52ff39c1f3cb84ae272275cfea457c07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.options);
        fw::test::TempDir dir;
        ASSERT_FALSE(convert(c.file, std::string(c.options) + " --format bmp", dir).empty());
        EXPECT_EQ(runCommand("cat " + quoted(dir.path().string()) + "/* | md5sum").substr(0, 32), c.md5);
    }
}
