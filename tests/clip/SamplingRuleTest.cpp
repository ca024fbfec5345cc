#include "app/core/ClipState.h"
#include "app/core/SamplingRule.h"

#include <gtest/gtest.h>

#include <cmath>

using fw::SamplingRule;

TEST(SamplingRule, DerivesStepPreRollAndLimit)
{
    struct Case {
        double fps;
        double ips;
        int64_t startUs, rangeFrames;
        float step;
        int64_t seekUs;
        int32_t preroll;
        int64_t limit, firstIndex;
    };
    const Case cases[] = {
        {25, 1, 10000000, 250, 25.0f, 5000000, 5, 525, 5},
        {25, 2, 10000000, 250, 12.5f, 5000000, 5, 525, 10},
        {25, 1, 2000000, 250, 25.0f, 0, 2, 450, 2},
        {25, 1, 0, 250, 25.0f, 0, 0, 400, 0},
        {25, 1, 5000000, 250, 25.0f, 0, 5, 525, 5},    // exactly 5 s back: the start
        // Starts between takes: the first image is the first taken at or after the start.
        {25, 1, 2500000, 250, 25.0f, 0, 2, 450, 3},
        {25, 1, 3500000, 250, 25.0f, 0, 4, 500, 4},
        {25, 25, 2500000, 5, 1.0f, 0, 2, 205, 63},      // 62.5 frames in: frame 63 at 2.52 s
        {25, 7.3, 10000000, 250, float(25 / 7.3), 5000000, 5, 525, 37},  // 36 rounded would fall at 4.96 s
        {25, 30, 10000000, 25, 1.0f, 5000000, 5, 300, 125},  // step floors at 1
        {29, 10, 60000000, 290, 2.9f, 55000000, 5, 585, 50},
        {25, 0, 10000000, 0, 250.0f, 5000000, 5, 275, 1},    // below the minimum: 0.1; due at 15 s
        // True rates: 29.97 gives 149.85 frames of pre-roll, 150; 60 stays 60.
        {30000.0 / 1001, 1, 10000000, 300, float(30000.0 / 1001), 5000000, 5, 600, 5},
        {30000.0 / 1001, 2, 10000000, 300, float(15000.0 / 1001), 5000000, 5, 600, 10},
        {60, 2, 10000000, 600, 30.0f, 5000000, 5, 1050, 10},
        {50, 4, 3000000, 100, 12.5f, 0, 3, 400, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.ips << " ips, start " << c.startUs);
        const SamplingRule rule(c.fps, c.ips, c.startUs, c.rangeFrames);
        EXPECT_EQ(rule.step(), c.step);
        EXPECT_EQ(rule.seekTargetUs(), c.seekUs);
        EXPECT_EQ(rule.prerollSeconds(), c.preroll);
        EXPECT_EQ(rule.frameLimit(), c.limit);
        EXPECT_EQ(rule.rangeFirstIndex(), c.firstIndex);
    }
}

TEST(SamplingRule, TakesTheFramesAtMultiplesOfTheStep)
{
    struct Case {
        double ips;
        std::vector<int> taken;  // the first taken frames
    };
    const Case cases[] = {
        {1, {0, 25, 50, 75}},
        {2, {0, 13, 25, 38, 50, 63}},
        {10, {0, 3, 5, 8, 10, 13}},  // step 2.5
        {50, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SamplingRule rule(25, c.ips, 0, 250);
        std::vector<int> taken;
        for (int j = 0; taken.size() < c.taken.size(); ++j)
            if (rule.takeNext())
                taken.push_back(j);
        EXPECT_EQ(taken, c.taken) << c.ips;
    }
}

TEST(SamplingRule, TheLastImageIsTheLastTakenAtOrBeforeTheEnd)
{
    struct Case {
        double ips;
        int64_t startUs, endUs, count, last;
    };
    const Case cases[] = {
        {1, 10000000, 20000000, 22, 15},  // the frame at 20 s is the end's own
        {1, 10000000, 20000000, 12, 11},  // the file ended early
        {1, 6000000, 7500000, 9, 6},      // 7 s, not 8 s
        {2, 6000000, 7300000, 20, 12},    // 7 s, not 7.52 s
        {25, 0, 30000, 20, 0},            // 0.03 s: the frame at 0 s only
        {1, 2500000, 2700000, 9, 3},      // nothing taken inside: the next one taken (3 s)
        {1, 2500000, 2700000, 3, 2},      // and none after it: nothing in range
        {1, 10000000, 20000000, 0, -1},
    };
    for (const Case& c : cases) {
        const int64_t frames = std::llround((c.endUs - c.startUs) * 25 / 1e6);
        const SamplingRule rule(25, c.ips, c.startUs, frames, c.endUs);
        EXPECT_EQ(rule.rangeLastIndex(c.count), c.last) << c.ips << " ips, " << c.startUs << " to " << c.endUs;
    }
}

TEST(SamplingRule, ForAClipCountsTheSourceFramesOfTheRange)
{
    fw::ClipState clip;
    clip.framesPerSecond = 25;
    clip.imagesPerSecond = 2;
    clip.rangeStartUs = 10000000;
    clip.rangeEndUs = 20020000;  // 250.5 frames: to even
    EXPECT_EQ(SamplingRule::sourceFramesInRange(clip), 250);
    const SamplingRule rule = SamplingRule::forClip(clip);
    EXPECT_EQ(rule.frameLimit(), 250 + 125 + 150);
    EXPECT_EQ(rule.step(), 12.5f);

    // A 60 fps stream counts 60 frames a second whatever framesPerSecond says.
    clip.frameRateNum = 60;
    clip.frameRateDen = 1;
    EXPECT_EQ(SamplingRule::sourceFramesInRange(clip), 601);  // 601.2
    EXPECT_EQ(SamplingRule::forClip(clip).step(), 30.0f);
    EXPECT_EQ(SamplingRule::forClip(clip).frameLimit(), 601 + 300 + 150);
}
