// Fitting the animated GIF under a size limit: every file written is within
// its limit and readable, a limit the unlimited file meets changes nothing,
// and a limit no setting meets writes nothing unless the user accepts.
#include "app/core/SizeFitting.h"

#include "GenerationSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;
using fw::gif::test::DecodeWithGiflib;
using fw::gif::test::DecodedGif;

namespace {

// Four seconds of the test card at 10 images per second: 40 frames of 160 x 120.
struct FittingRun {
    GrabbedClip clip{"testcard-20s.mp4", "card.mp4", 0, 4, 10};
    ScriptedHost host;
    GenerationSummary summary;
    std::string path() const { return clip.dir.file("card.gif"); }

    void generate(uint64_t maxSize, int lossy = 0, PlayOrder play = {})
    {
        OutputChoices choices;
        choices.maxSizeBytes = maxSize;
        choices.lossy = lossy;
        choices.play = play;
        summary = clip.generate(host, choices);
    }
};

int playTime(const DecodedGif& gif)
{
    int total = 0;
    for (const auto& frame : gif.frames)
        total += frame.delay;
    return total;
}

}  // namespace

TEST(SizeFitting, EveryFileIsWithinItsLimit)
{
    FittingRun unlimited;
    ASSERT_TRUE(unlimited.clip.opened);
    unlimited.generate(0);
    const std::vector<uint8_t> full = readFile(unlimited.path());
    ASSERT_FALSE(full.empty());
    const DecodedGif fullGif = DecodeWithGiflib(full);
    ASSERT_TRUE(fullGif.ok) << fullGif.error;

    for (const double share : {2.0, 1.0, 0.9, 0.75, 0.5, 0.35, 0.25, 0.15, 0.1, 0.06}) {
        const auto limit = uint64_t(double(full.size()) * share);
        FittingRun run;
        run.generate(limit);
        SCOPED_TRACE(std::to_string(limit) + " bytes, " + run.summary.fitted);
        ASSERT_TRUE(fs::exists(run.path()));
        const std::vector<uint8_t> bytes = readFile(run.path());
        EXPECT_LE(bytes.size(), limit);
        EXPECT_EQ(run.summary.fitted.rfind("Fitted under " + sizeText(limit) + ": " + sizeText(bytes.size()) + ", ", 0),
                  0u);
        const DecodedGif gif = DecodeWithGiflib(bytes);
        ASSERT_TRUE(gif.ok) << gif.error;
        // Fewer images per second are each shown longer: the play time stays.
        EXPECT_NEAR(playTime(gif), playTime(fullGif), 10);
        if (limit >= full.size()) {
            EXPECT_EQ(bytes, full) << "a limit the chosen settings meet must change nothing";
        }
    }
}

// Played backwards or forwards and back, the sample's frames no longer come
// in the order they were taken; the fit still holds.
TEST(SizeFitting, ReversedAndBouncedClipsFitToo)
{
    for (const auto& [reverse, bounce] : {std::pair{true, false}, {false, true}}) {
        SCOPED_TRACE(reverse ? "reversed" : "bounced");
        const PlayOrder play{reverse, bounce};
        FittingRun unlimited;
        unlimited.generate(0, 0, play);
        const std::vector<uint8_t> full = readFile(unlimited.path());
        ASSERT_FALSE(full.empty());
        const size_t frames = DecodeWithGiflib(full).frames.size();
        FittingRun run;
        const uint64_t limit = full.size() / 2;
        run.generate(limit, 0, play);
        const std::vector<uint8_t> bytes = readFile(run.path());
        EXPECT_LE(bytes.size(), limit) << run.summary.fitted;
        EXPECT_EQ(run.summary.fitted.rfind("Fitted under ", 0), 0u) << run.summary.fitted;
        const DecodedGif gif = DecodeWithGiflib(bytes);
        ASSERT_TRUE(gif.ok) << gif.error;
        EXPECT_EQ(gif.frames.size(), frames);
    }
}

TEST(SizeFitting, AnUnreachableLimitWritesNothingAndNamesTheSmallestSize)
{
    FittingRun run;
    std::ofstream(run.path()) << "mine";
    run.host.answers = {kYesAll};  // the overwrite question
    run.host.finish = kCancel;     // "write it anyway?" declined
    run.generate(500);
    ASSERT_EQ(run.summary.failures.size(), 1u);
    const std::string& message = run.summary.failures[0];
    EXPECT_NE(message.find("Cannot fit under 500 bytes: the smallest GIF reached is "), std::string::npos) << message;
    EXPECT_NE(message.find("64 x 48, 2 images per second, lossy 200, 16 colours"), std::string::npos) << message;
    EXPECT_TRUE(run.summary.written.empty());
    EXPECT_EQ(readFile(run.path()), std::vector<uint8_t>({'m', 'i', 'n', 'e'})) << "the old file is kept whole";
    bool askedToWriteAnyway = false;
    for (const auto& q : run.host.asked)
        askedToWriteAnyway |= q.mode == 0 && q.text.find("Write it anyway?") != std::string::npos;
    EXPECT_TRUE(askedToWriteAnyway);
}

TEST(SizeFitting, TheSmallestFileIsWrittenWhenTheUserAcceptsIt)
{
    FittingRun run;
    run.host.finish = kOk;
    run.generate(500);
    ASSERT_EQ(run.summary.written.size(), 1u);
    const std::vector<uint8_t> bytes = readFile(run.path());
    EXPECT_GT(bytes.size(), 500u);
    EXPECT_EQ(run.summary.fitted.rfind("Over the limit of 500 bytes: " + sizeText(bytes.size()), 0), 0u)
        << run.summary.fitted;
    EXPECT_TRUE(DecodeWithGiflib(bytes).ok);
}

TEST(SizeFitting, LossyCodingAloneMakesASmallerReadableFile)
{
    FittingRun exact, lossy;
    exact.generate(0);
    lossy.generate(0, 80);
    const std::vector<uint8_t> a = readFile(exact.path()), b = readFile(lossy.path());
    EXPECT_LT(b.size(), a.size());
    const DecodedGif gif = DecodeWithGiflib(b);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.frames.size(), DecodeWithGiflib(a).frames.size());
}

namespace {

// From the chosen settings to the cheapest, each notch cheaper than the one
// before in one knob (the narrowed ladders' first step goes straight to
// their width).
void expectCheaperStepByStep(const std::vector<FitNotch>& ladder)
{
    ASSERT_GT(ladder.size(), 10u);
    EXPECT_EQ(ladder.front().width, 480);
    EXPECT_EQ(ladder.front().look.lossy, 0);
    EXPECT_EQ(ladder.front().look.frameStep, 1);
    const FitNotch& last = ladder.back();
    EXPECT_EQ(last.width, kFitSmallestWidth);
    EXPECT_EQ(last.height, 36);
    EXPECT_DOUBLE_EQ(10 / last.look.frameStep, kFitFewestImagesPerSecond);
    EXPECT_EQ(last.look.colours, kFitFewestColours);
    EXPECT_EQ(last.look.lossy, 200);
    EXPECT_FALSE(last.look.dither);
    for (size_t i = 1; i < ladder.size(); ++i) {
        const FitNotch &a = ladder[i - 1], &b = ladder[i];
        const int changed = (a.width != b.width) + (a.look.colours != b.look.colours) + (a.look.dither != b.look.dither) +
                            (a.look.lossy != b.look.lossy) + (a.look.hold != b.look.hold) +
                            (a.look.frameStep != b.look.frameStep);
        EXPECT_EQ(changed, 1) << "notch " << i;
        EXPECT_LE(b.width, a.width);
        EXPECT_LE(b.look.colours, a.look.colours);
        EXPECT_GE(b.look.lossy, a.look.lossy);
        EXPECT_GE(b.look.hold, a.look.hold);
        EXPECT_GE(b.look.frameStep, a.look.frameStep);
    }
}

}  // namespace

TEST(SizeFitting, LaddersGoFromTheChoicesToTheCheapestOneKnobAtATime)
{
    GifLook chosen;
    const std::vector<FitNotch> ladder = fittingLadder(480, 270, 10, chosen, true);
    {
        SCOPED_TRACE("the ladder narrowing early");
        expectCheaperStepByStep(ladder);
    }
    // Grainy video can halve its file in one coarse lossy step, so the first
    // is small; narrowing, which smooths grain away, comes before strong
    // lossy coding, and fewer images per second only after both.
    EXPECT_EQ(ladder[1].look.lossy, 10);
    auto firstWhere = [](const std::vector<FitNotch>& l, auto&& test) {
        return std::find_if(l.begin(), l.end(), test) - l.begin();
    };
    auto narrowed = [](const FitNotch& n) { return n.width < 480; };
    EXPECT_LT(firstWhere(ladder, narrowed), firstWhere(ladder, [](const FitNotch& n) { return n.look.lossy > 40; }));
    auto slower = [](const FitNotch& n) { return n.look.frameStep > 1; };
    EXPECT_LT(firstWhere(ladder, [](const FitNotch& n) { return n.look.lossy == 200; }), firstWhere(ladder, slower));

    // The ladders a limit chooses among: lossy coding or fewer colours
    // first, the picture narrowed to one width down to about half, where
    // every encoding step is taken before the picture gets narrower or
    // slower again.
    const std::vector<int> widths = fittingWidths(480);
    ASSERT_GT(widths.size(), 3u);
    EXPECT_EQ(widths.front(), 480);
    for (size_t i = 1; i < widths.size(); ++i) {
        EXPECT_LT(widths[i], widths[i - 1]);
        EXPECT_GE(widths[i] * 2, 480);
    }
    for (const FitOrder order : {FitOrder::LossyFirst, FitOrder::ColoursFirst}) {
        for (const int width : widths) {
            SCOPED_TRACE((order == FitOrder::LossyFirst ? "lossy first, narrowed to " : "colours first, narrowed to ") +
                         std::to_string(width));
            GifLook start = chosen;
            start.palettePerFrame = order == FitOrder::LossyFirst;
            const std::vector<FitNotch> narrowedLadder = fw::narrowedLadder(480, 270, 10, start, true, width, order);
            expectCheaperStepByStep(narrowedLadder);
            const auto atWidth = firstWhere(narrowedLadder, [&](const FitNotch& n) { return n.width == width; });
            EXPECT_EQ(atWidth, width == 480 ? 0 : 1);
            const auto past = firstWhere(narrowedLadder, [&](const FitNotch& n) { return n.width < width; });
            const FitNotch& cheapestAtWidth = narrowedLadder[size_t(past) - 1];
            EXPECT_EQ(cheapestAtWidth.look.colours, kFitFewestColours);
            EXPECT_EQ(cheapestAtWidth.look.lossy, 200);
            EXPECT_LT(past, firstWhere(narrowedLadder, slower));
            // Each order turns its own knob far before the other.
            const auto fewerColours = firstWhere(narrowedLadder, [&](const FitNotch& n) { return n.look.colours < 255; });
            EXPECT_EQ(narrowedLadder[size_t(fewerColours)].look.lossy, order == FitOrder::LossyFirst ? 100 : 25);
            // Lossy coding first holds grain still in turns with it, within a bound.
            const auto held = firstWhere(narrowedLadder, [&](const FitNotch& n) { return n.look.hold > chosen.hold; });
            if (order == FitOrder::LossyFirst) {
                EXPECT_LT(narrowedLadder[size_t(held)].look.lossy, 25);
                EXPECT_EQ(narrowedLadder.back().look.hold, 8);
            } else {
                EXPECT_EQ(held, std::ssize(narrowedLadder));
            }
            // The palettes it starts with go all the way down.
            for (const FitNotch& n : narrowedLadder)
                ASSERT_EQ(n.look.palettePerFrame, start.palettePerFrame);
        }
    }

    for (const FitNotch& n : ladder)
        ASSERT_FALSE(n.look.palettePerFrame);

    // Own palettes have no colour count to lower; a clip already small and
    // slow has no size or motion to give.
    for (const FitNotch& n : fittingLadder(50, 40, 1, chosen, false)) {
        EXPECT_EQ(n.look.colours, chosen.colours);
        EXPECT_FALSE(n.look.palettePerFrame);
        EXPECT_EQ(n.width, 50);
        EXPECT_EQ(n.look.frameStep, 1);
    }
    EXPECT_EQ(fittingWidths(50), std::vector<int>{50});
}

TEST(SizeFitting, SizeTexts)
{
    struct Case { const char* text; std::optional<uint64_t> bytes; };
    for (const Case& c : std::vector<Case>{
             {"800K", 800000}, {"800KB", 800000}, {"8M", 8000000}, {"8MB", 8000000}, {"8 mb", 8000000},
             {"2.5M", 2500000}, {"1500000", 1500000}, {"1500000B", 1500000}, {"0", std::nullopt},
             {"-1M", std::nullopt}, {"8G", std::nullopt}, {"", std::nullopt}, {"M", std::nullopt},
             {"8MBs", std::nullopt}, {"1e30", std::nullopt}, {"abc", std::nullopt}}) {
        EXPECT_EQ(parseSizeLimit(c.text), c.bytes) << c.text;
    }
    EXPECT_EQ(sizeText(2000000), "2 MB");
    EXPECT_EQ(sizeText(1934567), "1.93 MB");
    EXPECT_EQ(sizeText(800000), "800 KB");
    EXPECT_EQ(sizeText(999), "999 bytes");
    FitNotch notch{400, 225, {}};
    notch.look.lossy = 40;
    notch.look.frameStep = 1.25;
    EXPECT_EQ(notchText(notch, 10, GifLook{}), "400 x 225, 8 images per second, lossy 40");
}
