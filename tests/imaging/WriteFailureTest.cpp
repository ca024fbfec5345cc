#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <utility>
#if defined(FW_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif
#include <filesystem>
#include <fstream>

#include "platform/imaging/AtomicFile.h"
#include "app/core/StillImage.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace fw {
namespace {

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// From now on no file of this process grows past `bytes`; a write beyond fails
// with EFBIG ("File too large"), as on a full disk, instead of ending the process.
void limitFileSize(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}

// A picture no encoder can make small: its files are far larger than 4 KiB.
FrameBitmap noisyPicture(uint32_t seed)
{
    FrameBitmap noisy(400, 300, 24);
    uint32_t state = seed;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noisy.setPixel(x, y, makeColor(uint8_t(state >> 24), uint8_t(state >> 16), uint8_t(state >> 8)));
        }
    return noisy;
}

int entriesIn(const test::TempDir& dir)
{
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    return entries;
}

TEST(WriteFailure, ClearErrorAndNoFile)
{
    test::TempDir dir;
    const std::string blocker = dir.file("plain-file");
    std::ofstream(blocker) << "x";
    const FrameBitmap picture = test::sixColourPicture();
    const FrameBitmap empty(0, 5, 24), flat(5, 0, 24), wide(70000, 1, 24);
    const struct {
        std::string path;
        const FrameBitmap& picture;
    } cases[] = {
        {dir.file("missing-folder/a.png"), picture}, {dir.file("missing-folder/a.jpg"), picture},
        {dir.file("missing-folder/a.tif"), picture}, {dir.file("missing-folder/a.jp2"), picture},
        {dir.file("missing-folder/a.bmp"), picture}, {blocker + "/a.ico", picture},  // a file for a folder
        {blocker + "/a.jpg", picture},               {blocker + "/a.tif", picture},
        {dir.file("a.xyz"), picture},  // no such format
        {dir.file("noextension"), picture},
        {dir.file("empty.bmp"), empty},              {dir.file("empty.jpg"), flat},
        {dir.file("wide.tga"), wide},  // beyond the format's 16-bit size
        {dir.file("wide.pcx"), wide},
    };
    for (const auto& c : cases) {
        const WriteResult r = writeStillImage(c.picture, c.path, WriterSettings{});
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_FALSE(r.message.empty()) << c.path;
    }
    // Nothing but the blocker was left behind, not even a temporary file.
    EXPECT_EQ(entriesIn(dir), 1);
}

TEST(WriteFailure, AnUnfinishedWriteKeepsTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.file("kept.bmp");
    std::ofstream(path) << "old content";
    {
        imaging::AtomicFile file(path);
        std::ofstream(file.tempPath()) << "half a picture";
        // Left without commit, as when an encoder throws.
    }
    EXPECT_EQ(contentOf(path), "old content");
    EXPECT_EQ(entriesIn(dir), 1);

    // A finished write replaces it.
    ASSERT_TRUE(writeStillImage(test::sixColourPicture(), path, WriterSettings{}));
    EXPECT_EQ(test::identify(path, "%m %w %h"), "BMP3 37 23");
}

// Ctrl-C ends the converter through a handler that removes the unfinished
// files while other threads may still be writing. A writer that goes on
// filling its file must not bring the temporary file back, and a file begun
// after the removal must not appear at all.
TEST(WriteFailure, NoTemporaryFileOutlivesTheRemovalOfUnfinishedFiles)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    test::TempDir dir;
    EXPECT_EXIT(
        {
            imaging::AtomicFile file(dir.file("begun.bmp"));
            imaging::removeUnfinishedFiles();
            std::FILE* stream = file.open();
            const bool wrote = stream && std::fputs("the rest of the picture", stream) >= 0;
            if (!stream || std::fclose(stream) != 0 || !wrote)
                std::_Exit(2);
            try {
                imaging::AtomicFile late(dir.file("late.bmp"));
                std::_Exit(3);
            } catch (const std::runtime_error&) {
            }
            std::_Exit(0);  // as the signal ends it: no destructor runs
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(entriesIn(dir), 0);
}

// The disk fills part-way through a file: a child process may write no more
// than 4 KiB into any file (SIGXFSZ ignored, so the write fails with EFBIG),
// and each writer is given a picture whose file is far larger. The failure
// names the file and the reason; the old file under the name stays as it was
// and nothing else is left, not even the temporary file.
TEST(WriteFailure, AFileFailingPartWayLeavesTheOldFileAndNamesTheFileAndReason)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const FrameBitmap noisy = noisyPicture(12345);
    for (const char* name : {"a.gif", "a.png", "a.jpg", "a.bmp", "a.tif", "a.tga", "a.pcx", "a.ppm", "a.jp2"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string path = dir.file(name);
        std::ofstream(path) << "old content";
        EXPECT_EXIT(
            {
                limitFileSize(4096);
                const WriteResult r = writeStillImage(noisy, path, WriterSettings{});
                const bool named = r.message.find(path) != std::string::npos;
                const bool why = r.message.find("File too large") != std::string::npos;
                if (r.ok || !named || !why)
                    std::fprintf(stderr, "ok %d: %s\n", int(r.ok), r.message.c_str());
                _exit(!r.ok && named && why ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(contentOf(path), "old content");
        EXPECT_EQ(entriesIn(dir), 1) << "a leftover file";
    }
}

// Through the atomic file alone: a failed whole-file write reports the target
// and the reason, and a later complete write still replaces the old file.
TEST(WriteFailure, WriteFileBytesFailingPartWayKeepsTheOldFile)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    test::TempDir dir;
    const std::string path = dir.file("kept.bin");
    std::ofstream(path) << "old content";
    EXPECT_EXIT(
        {
            limitFileSize(4096);
            try {
                imaging::writeFileBytes(path, std::vector<uint8_t>(100000, 7));
            } catch (const std::exception& e) {
                const std::string what = e.what();
                _exit(what.find(path) != std::string::npos && what.find("File too large") != std::string::npos ? 0 : 2);
            }
            _exit(1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(contentOf(path), "old content");
    EXPECT_EQ(entriesIn(dir), 1);
    imaging::writeFileBytes(path, std::vector<uint8_t>(100000, 7));
    EXPECT_EQ(std::filesystem::file_size(path), 100000u);
}

// libpng and libjpeg report errors by longjmp: a failed write must still free
// everything it took. Run in this process (not a forked child that ends by
// _exit), so the LeakSanitizer of the sanitizer build sees every byte; there
// the check is also made here, naming this test.
TEST(WriteFailure, PngAndJpegFailuresLeakNothing)
{
    const FrameBitmap noisy = noisyPicture(12345);
    WriterSettings indexed;
    indexed.samplesPerPixel = 1;
    WriterSettings withExif;
    withExif.writeExif = true;
    withExif.exifMake = "Framewright";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    test::TempDir dir;
    for (const auto& [name, settings] : {std::pair{"a.png", WriterSettings{}}, std::pair{"a.png", indexed},
                                         std::pair{"a.jpg", WriterSettings{}}, std::pair{"a.jpg", withExif}}) {
        SCOPED_TRACE(name);
        const rlimit small{4096, before.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const WriteResult r = writeStillImage(noisy, dir.file(name), settings);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("File too large"), std::string::npos) << r.message;
    }
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(entriesIn(dir), 0);
#if defined(FW_ADDRESS_SANITIZER)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks: see the report above";
#endif
}

}  // namespace
}  // namespace fw
