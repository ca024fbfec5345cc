#include "GenerationSupport.h"

#include "app/core/FrameFeed.h"
#include "app/core/SamplingRule.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <sstream>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& dir, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

OutputChoices stills(OutputFormat format)
{
    OutputChoices c;
    c.format = format;
    return c;
}

}  // namespace

TEST(Generation, StillsAreTheGrabbedFramesInStepNumberedByTheirCount)
{
    // 10 s to 20 s at 1 image per second: frames 250, 275, ... 500.
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    ASSERT_TRUE(g.opened);
    ASSERT_EQ(g.frames.shownFrameCount, 11);
    ScriptedHost host;
    OutputChoices choices = stills(OutputFormat::Bmp);
    const GenerationSummary summary = g.generate(host, choices);

    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i)
        expected.push_back((i < 10 ? "clip0" : "clip") + std::to_string(i) + ".bmp");
    EXPECT_EQ(namesIn(g.dir.path(), ".bmp"), expected);
    EXPECT_EQ(summary.written.size(), 11u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(bmpCounter(g.dir.file(expected[size_t(i)])), 250 + 25 * i) << expected[size_t(i)];
    // The finish question comes once; Ok opens the folder of the last file.
    EXPECT_EQ(host.questions(0), 1);
    EXPECT_EQ(host.asked.back().text, kFinishText);
    EXPECT_TRUE(host.openedFolders.empty());
    EXPECT_EQ(g.clip.lastOutputPath, g.dir.file("clip10.bmp"));
}

// Starts and ends that fall between frames or between images: every still
// lies in the range (the first frame at or after its start, none due after
// its end); a range too short for an image gets the next one due.
TEST(Generation, StillsLieInsideRangesThatFallBetweenFramesOrImages)
{
    struct Case {
        const char* clip;
        double startS, endS, ips;
        std::vector<int> frames;
    };
    std::vector<int> quarterTo(18);
    std::iota(quarterTo.begin(), quarterTo.end(), 88);
    const char* const at25 = "counter-25fps-10s.mp4";
    const Case cases[] = {
        // Images due at 2.50, 2.54 ... 2.70 s: each the frame just after (2.52 ... 2.72 s).
        {at25, 2.5, 2.7, 25, {63, 64, 65, 66, 67, 68}},
        {at25, 3.5, 4.2, 25, quarterTo},
        {at25, 6, 7.5, 1, {150, 175}},
        {at25, 0, 0.03, 25, {0}},
        // The one image due, at the start: the frame at 2.52 s.
        {at25, 2.5, 2.7, 1, {63}},
        // 29.97: 0.5 s is frame 14.985, 0.7 s frame 20.979.
        {"counter-30000-1001fps.mp4", 0.5, 0.7, 30, {15, 16, 17, 18, 19, 20}},
        // 60 fps: images due every 8.57 frames from 0.2 s (frame 12) to 0.9 s (frame 54).
        {"counter-60fps.mp4", 0.2, 0.9, 7, {12, 21, 30, 38, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << ", " << c.startS << " s to " << c.endS << " s at " << c.ips);
        GrabbedClip g(c.clip, "clip.mp4", c.startS, c.endS, c.ips);
        ScriptedHost host;
        OutputChoices choices = stills(OutputFormat::Bmp);
        const GenerationSummary summary = g.generate(host, choices);
        std::vector<int> frames;
        for (const std::string& name : summary.written)
            frames.push_back(bmpCounter(name));
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(Generation, FinishQuestionOkOpensTheDestinationFolder)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 2, 1);
    ScriptedHost host;
    host.finish = kOk;
    OutputChoices choices = stills(OutputFormat::Bmp);
    g.generate(host, choices);
    ASSERT_EQ(host.openedFolders.size(), 1u);
    EXPECT_EQ(fs::path(host.openedFolders[0]), fs::path(g.dir.path().string() + "/"));
}

TEST(Generation, DestinationFolderChecks)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 2, 1);
    struct Case { std::string folder; const char* message; bool created; };
    const std::string blocker = g.dir.file("a-file");
    std::ofstream(blocker) << "x";
    for (const Case& c : {Case{"", kSelectFolderText, false}, Case{blocker + "/sub", kPathDisabledText, false},
                          Case{g.dir.file("two/levels"), kPathDisabledText, false},
                          Case{g.dir.file("new"), nullptr, true}}) {
        ScriptedHost host;
        OutputChoices choices = stills(OutputFormat::Png);
        choices.toFolder = true;
        choices.folder = c.folder;
        const GenerationSummary summary = g.generate(host, choices);
        if (c.message) {
            ASSERT_EQ(host.asked.size(), 1u) << c.folder;
            EXPECT_EQ(host.asked[0].mode, 1);
            EXPECT_EQ(host.asked[0].text, c.message);
            EXPECT_FALSE(summary.started);
            EXPECT_TRUE(summary.written.empty());
        } else {
            EXPECT_TRUE(summary.started);
            EXPECT_EQ(namesIn(c.folder, ".png"), (std::vector<std::string>{"clip0.png", "clip1.png", "clip2.png"}));
        }
    }
}

TEST(Generation, OverwriteAnswersForStills)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 5, 1);  // clip0.bmp ... clip5.bmp
    ASSERT_EQ(g.frames.shownFrameCount, 6);
    const std::string kept = g.dir.file("clip3.bmp");
    const std::string other = g.dir.file("clip4.bmp");

    // No: clip3 keeps its content, clip4 is still written.
    std::ofstream(kept) << "keep";
    {
        ScriptedHost host;
        host.answers = {kNo};
        OutputChoices choices = stills(OutputFormat::Bmp);
        const GenerationSummary summary = g.generate(host, choices);
        EXPECT_EQ(readFile(kept), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
        EXPECT_EQ(bmpCounter(other), 100);
        EXPECT_EQ(summary.skipped, 1);
        EXPECT_EQ(host.questions(2), 1);
        EXPECT_EQ(host.asked[0].text, std::string("clip3.bmp\r") + kOverwriteText);
        EXPECT_EQ(host.questions(0), 1);
    }
    // Now all six exist. Ok answers one file at a time; Yes all ends the questions.
    {
        ScriptedHost host;
        host.answers = {kOk, kYesAll};
        OutputChoices choices = stills(OutputFormat::Bmp);
        g.generate(host, choices);
        EXPECT_EQ(host.questions(2), 2);
        EXPECT_EQ(bmpCounter(kept), 75);
    }
    // Cancel ends the run; what was written stays and the finish question comes.
    {
        ScriptedHost host;
        host.answers = {kOk, kCancel};
        OutputChoices choices = stills(OutputFormat::Bmp);
        const GenerationSummary summary = g.generate(host, choices);
        EXPECT_EQ(summary.written, std::vector<std::string>{g.dir.file("clip0.bmp")});
        EXPECT_EQ(host.questions(0), 1);
    }
    // Every file answered No: nothing written, no finish question.
    {
        ScriptedHost host;
        host.answers = {kNo, kNo, kNo, kNo, kNo, kNo};
        OutputChoices choices = stills(OutputFormat::Bmp);
        const GenerationSummary summary = g.generate(host, choices);
        EXPECT_TRUE(summary.written.empty());
        EXPECT_EQ(summary.skipped, 6);
        EXPECT_EQ(host.questions(0), 0);
    }
}

TEST(Generation, LongNamesAreShortenedInTheQuestionWithTheWholeNameAsHint)
{
    const std::string base(45, 'v');
    GrabbedClip g("counter-25fps-10s.mp4", base + ".mp4", 0, 1, 1);
    std::ofstream(g.dir.file(base + ".gif")) << "old";
    ScriptedHost host;
    host.answers = {kNo};
    OutputChoices choices;
    g.generate(host, choices);
    ASSERT_EQ(host.questions(2), 1);
    EXPECT_EQ(host.asked[0].text, base.substr(0, 40) + "...\r" + kOverwriteText);
    EXPECT_EQ(host.asked[0].hint, base + ".gif");
}

TEST(Generation, StopEndsTheRunAtTheNextFrameKeepingWhatWasWritten)
{
    for (const OutputFormat format : {OutputFormat::Bmp, OutputFormat::AnimatedGif}) {
        GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 8, 1);
        ScriptedHost host;
        OutputChoices choices = stills(format);
        OutputGenerator generator(g.decoder, g.clip, g.frames, host);
        host.onGaugeValue = [&](int value) {
            if (value == 3)
                generator.requestStop();
        };
        const GenerationSummary summary = generator.generateOutput(choices);
        EXPECT_TRUE(summary.stopped);
        EXPECT_FALSE(generator.generationBusy());
        EXPECT_EQ(host.questions(0), 0);
        if (format == OutputFormat::Bmp)
            EXPECT_EQ(namesIn(g.dir.path(), ".bmp"), (std::vector<std::string>{"clip0.bmp", "clip1.bmp", "clip2.bmp"}));
        else
            EXPECT_FALSE(fs::exists(g.dir.file("clip.gif")));
    }
}

// The strip's add and remove buttons stay live during a run; a run writes the
// frames marked when it started, each the right one, with no gap in the names.
TEST(Generation, FramesMarkedOrUnmarkedDuringARunChangeNothingInIt)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 2, 8, 1);
    ASSERT_EQ(g.frames.shownFrameCount, 7);
    ScriptedHost host;
    OutputChoices choices = stills(OutputFormat::Bmp);
    host.onGaugeValue = [&](int value) {
        if (value != 2)
            return;
        // The last one removed, as the strip's button does.
        for (auto r = g.frames.records.rbegin(); r != g.frames.records.rend(); ++r)
            if (r->inRange) {
                r->inRange = false;
                break;
            }
    };
    const GenerationSummary summary = g.generate(host, choices);
    EXPECT_TRUE(summary.failures.empty());
    ASSERT_EQ(namesIn(g.dir.path(), ".bmp"),
              (std::vector<std::string>{"clip0.bmp", "clip1.bmp", "clip2.bmp", "clip3.bmp", "clip4.bmp", "clip5.bmp",
                                        "clip6.bmp"}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bmpCounter(g.dir.file("clip" + std::to_string(i) + ".bmp")), 50 + 25 * i) << i;
}

TEST(Generation, TvWallIsWrittenOnceUnderTheNameWithoutNumber)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 6, 1);  // 7 frames in range: 0, 25, ... 150
    g.clip.wallLayout = WallLayout::TVWall;
    g.clip.wallRows = 2;
    g.clip.wallCols = 4;
    g.clip.outputWidth = 40;
    g.clip.outputHeight = 60;
    ScriptedHost host;
    OutputChoices choices = stills(OutputFormat::Bmp);
    const GenerationSummary summary = g.generate(host, choices);
    ASSERT_EQ(summary.written, std::vector<std::string>{g.dir.file("clip.bmp")});
    EXPECT_EQ(host.gaugeMaximum, 7);
    const BmpPicture wall(g.dir.file("clip.bmp"));
    ASSERT_EQ(wall.width, 40 * 4 + 5 * 8);
    ASSERT_EQ(wall.height, 60 * 2 + 3 * 8);
    // Row by row, 8 pixels of white around each cell; the last cell stays white.
    for (int cell = 0; cell < 8; ++cell) {
        const int left = 8 + (cell % 4) * 48, top = 8 + (cell / 4) * 68;
        SCOPED_TRACE("cell " + std::to_string(cell));
        if (cell < 7)
            EXPECT_EQ(wall.counter(left, top, 40, 60), 25 * cell);
        else
            EXPECT_EQ(wall.colorAt(left + 20, top + 30) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(wall.colorAt(left - 4, top + 30) & 0xFFFFFF, 0xFFFFFFu) << "the gap on the left";
        EXPECT_EQ(wall.colorAt(left + 20, top - 4) & 0xFFFFFF, 0xFFFFFFu) << "the gap above";
    }
}

TEST(Generation, ATvWallTooLargeToBuildIsToldByItsSizeAndWritesNothing)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 2, 1);
    g.clip.wallLayout = WallLayout::TVWall;
    g.clip.wallRows = g.clip.wallCols = 300;
    g.clip.outputWidth = 160;
    g.clip.outputHeight = 120;
    ScriptedHost host;
    OutputChoices choices = stills(OutputFormat::Bmp);
    const GenerationSummary summary = g.generate(host, choices);
    EXPECT_TRUE(summary.written.empty());
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text,
              "The TV wall of 50408 x 38408 pixels is too large: choose fewer rows or columns, or a smaller size.");
    EXPECT_TRUE(namesIn(g.dir.path(), ".bmp").empty());
}

TEST(Generation, FramesKeptFromTheGrabGiveTheSameFilesAsDecodingAgain)
{
    for (const OutputFormat format : {OutputFormat::AnimatedGif, OutputFormat::Png}) {
        GrabbedClip g("sample.mp4", "sample.mp4", 1, 3, 5);
        g.clip.outputWidth = 200;
        g.clip.outputHeight = 113;
        g.clip.effectName = "Emboss";
        // Grab again, keeping the processed frames as the converter does.
        FrameList frames;
        ProcessedFrames kept(SamplingRule::forClip(g.clip), size_t(64) << 20);
        grabFrames(g.source, frames, kStripHeight, {},
                   [&](int64_t record) { kept.keep(record, g.decoder, g.clip); });
        ASSERT_TRUE(kept.usable());
        ASSERT_EQ(frames.shownFrameCount, g.frames.shownFrameCount);

        auto run = [&](FrameFeed* feed, const std::string& folder) {
            fs::create_directory(g.dir.file(folder));
            ScriptedHost host;
            OutputChoices choices = stills(format);
            choices.toFolder = true;
            choices.folder = g.dir.file(folder);
            OutputGenerator generator(g.decoder, g.clip, frames, host);
            if (feed)
                generator.setFrameFeed(*feed);
            return generator.generateOutput(choices).written;
        };
        const auto decoded = run(nullptr, "decoded");
        const auto fromGrab = run(&kept, "kept");
        ASSERT_EQ(decoded.size(), fromGrab.size());
        ASSERT_FALSE(decoded.empty());
        for (size_t i = 0; i < decoded.size(); ++i)
            EXPECT_EQ(readFile(decoded[i]), readFile(fromGrab[i])) << decoded[i];
    }
}

TEST(Generation, KeptFramesGiveUpPastTheirBudget)
{
    // 0-4 s at 1 image/s: five pictures of 160 x 120.
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 4, 1);
    const SamplingRule rule = SamplingRule::forClip(g.clip);
    for (const int room : {5, 4, 2}) {
        SCOPED_TRACE(room);
        FrameList frames;
        ProcessedFrames kept(rule, size_t(room) * 160 * 120 * 3);
        int64_t gaveUpAt = -1;
        grabFrames(g.source, frames, kStripHeight, {}, [&](int64_t record) {
            kept.keep(record, g.decoder, g.clip);
            if (!kept.usable() && gaveUpAt < 0)
                gaveUpAt = record;
        });
        EXPECT_EQ(kept.usable(), room >= 5);
        // Too small for the range: given up at its first picture, never holding the budget.
        if (room < 5) {
            EXPECT_EQ(gaveUpAt, rule.rangeFirstIndex());
        }
    }
}

// Decoding on a thread of its own, ahead of the run, gives the files that
// decoding frame by frame in the run's loop gives.
TEST(Generation, DecodingAheadGivesTheFilesOfDecodingInStep)
{
    struct Case {
        const char* clip;
        double startS, endS, imagesPerSecond;
        int width, height;
    };
    for (const Case c : {Case{"counter-25fps-10s.mp4", 2.3, 6, 7, 161, 121}, Case{"counter-30000-1001fps.mp4", 1, 4.5, 10, 99, 75},
                         Case{"counter-60fps.mp4", 0.5, 3, 12, 77, 57}}) {
        for (const OutputFormat format : {OutputFormat::AnimatedGif, OutputFormat::Bmp}) {
            GrabbedClip g(c.clip, "clip.mp4", c.startS, c.endS, c.imagesPerSecond);
            ASSERT_TRUE(g.opened) << c.clip;
            g.clip.outputWidth = c.width;
            g.clip.outputHeight = c.height;
            auto run = [&](bool inStep, const std::string& folder) {
                fs::create_directory(g.dir.file(folder));
                ScriptedHost host;
                OutputChoices choices = stills(format);
                choices.toFolder = true;
                choices.folder = g.dir.file(folder);
                OutputGenerator generator(g.decoder, g.clip, g.frames, host);
                RangeFeed stepByStep(g.decoder, g.clip);
                if (inStep)
                    generator.setFrameFeed(stepByStep);
                return generator.generateOutput(choices).written;
            };
            const auto ahead = run(false, "ahead");
            const auto inStep = run(true, "in-step");
            ASSERT_FALSE(ahead.empty()) << c.clip;
            ASSERT_EQ(ahead.size(), inStep.size()) << c.clip;
            for (size_t i = 0; i < ahead.size(); ++i)
                EXPECT_EQ(readFile(ahead[i]), readFile(inStep[i])) << ahead[i];
        }
    }
}

// A file cut short whose header still promises ten seconds: the run writes
// what the clip holds and says where it ended and how much of the range that
// was, whether the grab found the end (the window) or the run did (the
// converter's plan, made without decoding). ffprobe tells where the frames end.
TEST(Generation, AClipThatEndsEarlyTellsHowMuchOfTheRangeItHeld)
{
    std::vector<double> times;
    std::istringstream probed(runCommand("ffprobe -v error -select_streams v -show_entries frame=pts_time -of csv=p=0 " +
                                         quoted(fixture("cut-short.mkv"))));
    for (std::string line; std::getline(probed, line);)
        if (!line.empty() && line[0] != ',')
            times.push_back(std::stod(line));
    ASSERT_GT(times.size(), 25u);
    ASSERT_LT(times.back(), 9.0);
    const double ips = 2;
    std::vector<int> expected;  // the frame each image due in 0-10 s shows, while the clip lasts
    for (int k = 0; k <= 20 && k / ips <= times.back() + 1e-6; ++k)
        expected.push_back(int(std::lround(k / ips * 25)));
    char end[32];
    std::snprintf(end, sizeof end, "%.1f", times.back() + 0.04);
    const std::string note = "The video ends at " + std::string(end) + " s: " + std::to_string(expected.size()) +
                             " of 21 images written.";

    for (const bool planned : {false, true}) {
        SCOPED_TRACE(planned ? "planned" : "grabbed");
        GrabbedClip g("cut-short.mkv", "clip.mkv", 0, 10, ips);
        ASSERT_TRUE(g.opened);
        ASSERT_EQ(g.clip.rangeEndUs, 10000000) << "the header's duration";
        if (planned)
            planFrames(g.clip, g.frames);
        fs::create_directory(g.dir.file("out"));
        ScriptedHost host;
        OutputChoices choices = stills(OutputFormat::Bmp);
        choices.toFolder = true;
        choices.folder = g.dir.file("out");
        const GenerationSummary summary = g.generate(host, choices);
        std::vector<int> shown;
        for (const std::string& file : summary.written)
            shown.push_back(bmpCounter(file));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(summary.clipEnded, note);
        EXPECT_TRUE(summary.failures.empty());
    }

    // A clip that holds the whole range says nothing.
    GrabbedClip whole("counter-25fps-10s.mp4", "clip.mp4", 0, 10, ips);
    ScriptedHost host;
    OutputChoices choices = stills(OutputFormat::Bmp);
    EXPECT_EQ(whole.generate(host, choices).clipEnded, "");
}
