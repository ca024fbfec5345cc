#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/ImageWriter.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace fw {
namespace {

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
        const WriteResult r = writeImage(c.picture, c.path, WriterSettings{});
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_FALSE(r.message.empty()) << c.path;
    }
    // Nothing but the blocker was left behind, not even a temporary file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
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
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);

    // A finished write replaces it.
    ASSERT_TRUE(writeImage(test::sixColourPicture(), path, WriterSettings{}));
    EXPECT_EQ(test::identify(path, "%m %w %h"), "BMP3 37 23");
}

}  // namespace
}  // namespace fw
