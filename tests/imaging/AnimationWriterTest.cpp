/*
 * Writes short animations in four formats and has other programs or readers say what came out.
 * Frames carry their own number as bands, so the pictures read back can be turned into numbers and
 * compared in order. One case table drives both the round trip and the failure test; each of them
 * fills a single temporary directory case by case, so the expected file count grows by one per
 * case. A writer is constructed, fed with add() and closed with finish(), and the failure test
 * breaks that sequence off.
 */
#include <gtest/gtest.h>

#include "platform/decoder/LibAV.h"
#include "platform/imaging/AnimationWriter.h"
#include "tests/imaging/AnimationCheck.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

namespace fw {
namespace {

using imaging::AnimationFormat;

bool librariesLoaded() { return libav::load(std::string(FW_BIN_DIR) + "/LibAV", nullptr); }

// A frame that shows its own number as ten bands, bit 0 on top, white for 1.
FrameBitmap counterFrame(int number, int width, int height)
{
    FrameBitmap p(width, height, 24);
    // Ten bits hold numbers up to 1023. A band's height is the difference of two rounded-down
    // edges, so the bands meet without gaps: at height 51 nine of them have 5 rows and the last,
    // from row 45, has 6.
    for (int bit = 0; bit < 10; ++bit)
        if (number & (1 << bit))
            p.fillRect(0, bit * height / 10, width, (bit + 1) * height / 10 - bit * height / 10, 0xFFFFFF);
    return p;
}

struct Case {
    AnimationFormat format;
    const char* name;
    int width, height;            // of the frames given
    int shownWidth, shownHeight;  // of the file
    int plays;                    // -1: the format holds none
};

const Case kCases[] = {
    {AnimationFormat::WebP, "a.webp", 67, 51, 67, 51, 3},
    {AnimationFormat::Apng, "a.png", 67, 51, 67, 51, 3},
    {AnimationFormat::Mp4, "a.mp4", 67, 51, 66, 50, -1},  // 4:2:0 wants an even size
    {AnimationFormat::WebM, "a.webm", 66, 50, 66, 50, -1},
};

// Uneven delays, the last one different from the one before.
const int kDurationsMs[] = {100, 40, 250, 70, 130};

test::AnimationInfo readBack(const Case& c, const std::string& path)
{
    return c.format == AnimationFormat::WebP ? test::webpInfo(path) : test::ffprobeInfo(path);
}

TEST(AnimationWriter, FramesDurationsSizeAndLoopAsReadersSeeThem)
{
    ASSERT_TRUE(librariesLoaded());
    test::TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A format that can't be written here fails the test instead of being skipped, and
        // GTEST_FAIL returns, so the cases after it don't run.
        if (const std::string why = imaging::animationUnavailable(c.format); !why.empty())
            GTEST_FAIL() << why;
        const std::string path = dir.file(c.name);
        imaging::AnimationSettings settings;
        settings.plays = 3;
        {
            imaging::AnimationWriter writer(path, c.format, settings);
            int n = 0;
            // Numbers start at 37, since n is raised before the multiplication, and end at 185.
            // They all differ, so a lost, repeated or swapped frame changes the list compared
            // below.
            for (const int ms : kDurationsMs)
                writer.add(counterFrame(++n * 37, c.width, c.height), ms);
            writer.finish();
        }
        const test::AnimationInfo info = readBack(c, path);
        EXPECT_EQ(info.width, c.shownWidth);
        EXPECT_EQ(info.height, c.shownHeight);
        // Must be an ASSERT: the loop below indexes kDurationsMs by the count read back.
        ASSERT_EQ(info.durations.size(), std::size(kDurationsMs));
        // Delays may be off by one time unit of the file, as the reader reports it; the 1e-9 only
        // absorbs floating-point error.
        for (size_t i = 0; i < info.durations.size(); ++i)
            EXPECT_NEAR(info.durations[i], kDurationsMs[i] / 1000.0, info.timeUnit + 1e-9) << "frame " << i;
        if (c.plays >= 0)
            EXPECT_EQ(info.plays, c.plays);
        EXPECT_EQ(test::counterValues(path, c.shownWidth, c.shownHeight), (std::vector<int>{37, 74, 111, 148, 185}));
        // The directory is shared by all cases, so it holds one file per case done so far: 1 after
        // the first, 4 after the last.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
                  &c - kCases + 1) << "a temporary file stayed";
    }
}

// A browser is where these files are looked at: headless Chromium loads the
// WebP and the APNG as images and reports the size it decoded (0 x 0 when
// it cannot read one).
TEST(AnimationWriter, ChromiumShowsWebPAndApngAtTheirNaturalSize)
{
    ASSERT_TRUE(librariesLoaded());
    test::TempDir dir;
    for (const auto& [format, name] : {std::pair{AnimationFormat::WebP, "a.webp"}, std::pair{AnimationFormat::Apng, "a.png"}}) {
        imaging::AnimationWriter writer(dir.file(name), format, {});
        for (int n = 1; n <= 3; ++n)
            writer.add(counterFrame(n, 67, 51), 100);
        writer.finish();
    }
    std::ofstream(dir.file("page.html"))
        << "<!doctype html><body><img id=webp src=a.webp><img id=apng src=a.png><script>"
           "addEventListener('load', () => { for (const i of document.images)"
           " document.body.append(` ${i.id}=${i.naturalWidth}x${i.naturalHeight}`); });</script>";
    // The browser profile lies in the temporary directory too, and timeout ends a browser that
    // hangs after 60 seconds.
    const std::string dom = test::runCommand(
        "timeout 60 chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files --user-data-dir=" +
        test::quoted(dir.file("profile")) + " --dump-dom " + test::quoted("file://" + dir.file("page.html")));
    // The dumped page also contains the script's own text, but there the sizes are still
    // placeholders, so only an executed script can produce this match.
    EXPECT_NE(dom.find(" webp=67x51"), std::string::npos) << dom;
    EXPECT_NE(dom.find(" apng=67x51"), std::string::npos) << dom;
}

TEST(AnimationWriter, FailedOrUnfinishedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(librariesLoaded());
    test::TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        std::ofstream(path) << "old";
        {
            // Given up before finish(): a stopped run.
            imaging::AnimationWriter writer(path, c.format, {});
            // One frame is added and the writer is destroyed at the end of the block without
            // finish(); the old content must survive this as well as the failure below.
            writer.add(counterFrame(1, c.width, c.height), 100);
        }
        {
            // Declared before the writer and so destroyed after it: the writer's cleanup still
            // runs under the limit, and the limit is gone before the next case writes its file.
            const test::FileSizeLimit limit(200);
            imaging::AnimationWriter writer(path, c.format, {});
            // The error may come from add() or only from finish(), so both stand inside the try.
            try {
                for (int n = 0; n < 8; ++n)
                    writer.add(counterFrame(n * 91, c.width, c.height), 100);
                writer.finish();
                ADD_FAILURE() << "a write past the limit succeeded";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), &c - kCases + 1);
    }
}

}  // namespace
}  // namespace fw
