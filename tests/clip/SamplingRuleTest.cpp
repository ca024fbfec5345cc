#include "app/core/ClipState.h"
#include "app/core/SamplingRule.h"

#include <gtest/gtest.h>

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
        {25, 1, 2500000, 250, 25.0f, 0, 2, 450, 2},    // 2.5 s of pre-roll: to even
        {25, 1, 3500000, 250, 25.0f, 0, 4, 500, 4},
        {25, 30, 10000000, 25, 1.0f, 5000000, 5, 300, 125},  // step floors at 1
        {29, 10, 60000000, 290, 2.9f, 55000000, 5, 585, 50},
        {25, 0, 10000000, 0, 250.0f, 5000000, 5, 275, 0},    // below the minimum: 0.1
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

TEST(SamplingRule, TakesBeyondTheRangeOffTheEnd)
{
    const SamplingRule rule(25, 1, 10000000, 250);  // 375 frames before the range ends
    struct Case {
        int64_t decoded, count, last;
    };
    const Case cases[] = {
        {550, 22, 15},  // 175 frames beyond: 7 records
        {300, 12, 11},  // the file ended early: nothing beyond
        {375, 16, 15},
        {387, 16, 15},  // 12 frames beyond: rounds to none, still a record
        {400, 16, 15},  // the next take point: the last record ends the range
        {425, 17, 15},
        {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rule.rangeLastIndex(c.decoded, c.count), c.last) << c.decoded;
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
