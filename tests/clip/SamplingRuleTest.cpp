#include "app/core/ClipState.h"
#include "app/core/SamplingRule.h"
#include "platform/decoder/FfmpegDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

using fw::SamplingRule;

TEST(SamplingRule, LaysTheImagesOnAGridFromTheRangeStart)
{
    struct Case {
        double fps, ips;
        int64_t startUs, endUs;
        int64_t intervalUs, seekUs, firstIndex, lastIndex, lastRecord, firstDueUs;
    };
    const Case cases[] = {
        // 1 image per second from 10 s to 20 s: pre-roll from 5 s, a tail of 150 frames (6 s): 22 records.
        {25, 1, 10000000, 20000000, 1000000, 5000000, 5, 15, 21, 5000000},
        {25, 2, 10000000, 20000000, 500000, 5000000, 10, 30, 42, 5000000},
        {25, 1, 2000000, 12000000, 1000000, 0, 2, 12, 18, 0},
        {25, 1, 0, 10000000, 1000000, 0, 0, 10, 16, 0},
        {25, 1, 5000000, 6000000, 1000000, 0, 5, 6, 12, 0},  // exactly 5 s back: the start
        // The pre-roll keeps the range's grid: images due at 0.2, 0.6 ... 2.6 s before 3 s.
        {25, 2.5, 3000000, 4000000, 400000, 0, 7, 9, 24, 200000},
        {25, 1, 2500000, 5000000, 1000000, 0, 2, 4, 10, 500000},
        // More images than frames: one a frame.
        {25, 30, 10000000, 11000000, 40000, 5000000, 125, 150, 300, 5000000},
        // Below the minimum: 0.1 per second.
        {25, 0, 10000000, 20000000, 10000000, 5000000, 0, 1, 1, 10000000},
        {30000.0 / 1001, 2, 10000000, 14000000, 500000, 5000000, 10, 18, 28, 5000000},
        {60, 5, 2000000, 4000000, 200000, 0, 10, 20, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.ips << " ips, " << c.startUs << " to " << c.endUs);
        const SamplingRule rule(c.fps, c.ips, c.startUs, c.endUs);
        EXPECT_EQ(std::llround(rule.intervalUs()), c.intervalUs);
        EXPECT_EQ(rule.seekTargetUs(), c.seekUs);
        EXPECT_EQ(rule.rangeFirstIndex(), c.firstIndex);
        EXPECT_EQ(rule.dueUs(c.firstIndex), c.startUs);
        EXPECT_EQ(rule.rangeLastIndex(INT64_MAX), c.lastIndex);
        EXPECT_EQ(rule.lastRecord(), c.lastRecord);
        EXPECT_EQ(rule.dueUs(0), c.firstDueUs);
    }
}

TEST(SamplingRule, TakesTheFirstFrameAtOrAfterTheDueTime)
{
    // 3 images a second at 60 fps: due at 1/3 s, frame 20, which Matroska
    // keeps as 333 ms.
    const SamplingRule rule(60, 3, 0, 2000000, 1000);
    EXPECT_EQ(rule.dueUs(1), 333333);
    EXPECT_TRUE(rule.takes(333000, 1));
    EXPECT_TRUE(rule.takes(350000, 1));
    EXPECT_FALSE(rule.takes(316667, 1));  // frame 19
    EXPECT_FALSE(rule.takes(332000, 1));  // more than rounding off

    // 25 fps, 2.5 images a second from 3 s: 3.0, 3.4, 3.8 s, not 3.2 s.
    const SamplingRule quarter(25, 2.5, 3000000, 4000000);
    const int64_t first = quarter.rangeFirstIndex();
    EXPECT_EQ(quarter.dueUs(first + 1), 3400000);
    EXPECT_TRUE(quarter.takes(3000000, first));
    EXPECT_FALSE(quarter.takes(2960000, first));

    // At 29.97 in a time base of 1/30000 s, frame 450 (15.015 s) comes before 15.016 s.
    const SamplingRule exact(30000.0 / 1001, 1, 14016000, 16016000, 1e6 / 30000);
    EXPECT_FALSE(exact.takes(15015000, exact.rangeFirstIndex() + 1));
    EXPECT_TRUE(exact.takes(15048367, exact.rangeFirstIndex() + 1));
}

// A frame is of use only when a record from the one asked on falls due after
// the frame before it and by its own time (within the timestamps' rounding).
TEST(SamplingRule, AFrameIsOfUseOnlyWhenARecordFallsDueSinceTheFrameBefore)
{
    // 25 fps, 2.5 images a second from 3 s: due at 3.0, 3.4, 3.8 s.
    const SamplingRule rule(25, 2.5, 3000000, 4000000, 1000);
    const int64_t first = rule.rangeFirstIndex();
    struct Case {
        int64_t beforeUs, frameUs, fromRecord;
        bool due;
    };
    const Case cases[] = {
        {2960000, 3000000, first, true},       // the range's first image
        {3000000, 3040000, first, false},      // the frame after it
        {3360000, 3400000, first, true},
        {3360000, 3440000, first, true},       // the frame due at 3.4 s is missing: the next one serves
        {3400000, 3440000, first, false},
        {3399600, 3440000, first, false},      // a frame rounded to the millisecond below 3.4 s took it
        {3360000, 3400000, first + 2, false},  // records before the one asked no longer count
        {2560000, 2600000, first, false},      // before the range: the pre-roll's records are not asked
        {2560000, 2600000, 0, true},           // unless they are
        {3000000, 4000000, first, true},       // a jump over several due times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beforeUs) + " -> " + std::to_string(c.frameUs));
        EXPECT_EQ(rule.dueBetween(c.beforeUs, c.frameUs, c.fromRecord), c.due);
    }
}

TEST(SamplingRule, TheLastImageIsTheLastDueAtOrBeforeTheEnd)
{
    struct Case {
        double ips;
        int64_t startUs, endUs, count, last;
    };
    const Case cases[] = {
        {1, 10000000, 20000000, 22, 15},  // the image at 20 s is the end's own
        {1, 10000000, 20000000, 12, 11},  // the file ended early
        {1, 6000000, 7500000, 9, 6},      // 7 s, not 8 s
        {2, 6000000, 7300000, 20, 12},    // 7 s, not 7.5 s
        {25, 0, 30000, 20, 0},            // 0.03 s: the image at 0 s only
        {1, 2500000, 2700000, 9, 2},      // the image due at the start
        {1, 2500000, 2700000, 2, 1},      // none read for it: nothing in range
        {1, 10000000, 20000000, 0, -1},
    };
    for (const Case& c : cases) {
        const SamplingRule rule(25, c.ips, c.startUs, c.endUs);
        EXPECT_EQ(rule.rangeLastIndex(c.count), c.last) << c.ips << " ips, " << c.startUs << " to " << c.endUs;
    }
}

TEST(SamplingRule, ForAClipGoesByTheTrueFrameRate)
{
    fw::ClipState clip;
    clip.framesPerSecond = 25;
    clip.imagesPerSecond = 100;
    clip.rangeStartUs = 10000000;
    clip.rangeEndUs = 20020000;  // 250.5 frames: to even
    EXPECT_EQ(SamplingRule::sourceFramesInRange(clip), 250);
    EXPECT_EQ(SamplingRule::forClip(clip).intervalUs(), 40000);  // one a frame

    // A 60 fps stream counts 60 frames a second whatever framesPerSecond says.
    clip.frameRateNum = 60;
    clip.frameRateDen = 1;
    EXPECT_EQ(SamplingRule::sourceFramesInRange(clip), 601);  // 601.2
    EXPECT_NEAR(SamplingRule::forClip(clip).intervalUs(), 16666.67, 0.01);
    // Progress counts the frames from 5 s to the tail's end: 20.02 s + 2.5 s.
    EXPECT_EQ(SamplingRule::forClip(clip).frameLimit(), 1052);
}

TEST(FrameTimes, AFrameWithoutATimeFollowsTheOneBefore)
{
    fw::FrameTimes times(25, 2000000);
    EXPECT_EQ(times.next(fw::kNoTimeUs), 2000000);
    EXPECT_EQ(times.next(fw::kNoTimeUs), 2040000);
    EXPECT_EQ(times.next(3000000), 3000000);
    EXPECT_EQ(times.next(fw::kNoTimeUs), 3040000);
}
