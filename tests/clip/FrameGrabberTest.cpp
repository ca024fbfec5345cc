#include "ClipFixture.h"

#include "app/core/FrameGrabber.h"
#include "app/core/FrameList.h"

#include <cmath>

namespace {

struct Grab {
    const char* file;
    double startS, endS, imagesPerSecond;
    int64_t records, first, last;
    int32_t shown;
    int firstShownFrame;  // frame number on the first in-range thumbnail; -1: none
};

class GrabTest : public ClipTest {
protected:
    // Opens the file, sets the range and runs one grab.
    void grab(const Grab& g)
    {
        ASSERT_TRUE(open(g.file).opened());
        clip.rangeStartUs = int64_t(g.startS * 1000000);
        clip.rangeEndUs = int64_t(g.endS * 1000000);
        clip.imagesPerSecond = g.imagesPerSecond;
        clip.updateRangeSummary();
        ASSERT_TRUE(fw::grabFrames(source, list, fw::kStripHeight));
    }

    int thumbnailFrame(int64_t index) const
    {
        return fw::fixtures::counterValue(list.records[size_t(index)].thumbnail, 1, 1, 95, fw::kStripHeight - 2);
    }

    fw::FrameList list;
};

}  // namespace

TEST_F(GrabTest, TakesEveryStepthFrameAndMarksTheRange)
{
    const Grab cases[] = {
        // 1 image per second from 10 s to 20 s: pre-roll from 5 s, 22 records.
        {"counter-25fps-30s.mp4", 10, 20, 1, 22, 5, 15, 11, 250},
        // 2 per second: step 12.5.
        {"counter-25fps-30s.mp4", 10, 20, 2, 43, 10, 30, 21, 250},
        // Starting at 2 s: only two seconds of pre-roll.
        {"counter-25fps-30s.mp4", 2, 12, 1, 19, 2, 12, 11, 50},
        // Starting at 0: none.
        {"counter-25fps-30s.mp4", 0, 10, 1, 17, 0, 10, 11, 0},
        // More images than frames per second: every frame, step 1.
        {"counter-25fps-30s.mp4", 10, 11, 30, 301, 125, 150, 26, 250},
        // The clip ends 300 frames after the 5 s point, before the range does.
        {"counter-25fps-17s.mp4", 10, 20, 1, 12, 5, 11, 7, 250},
        // Fewer records than the pre-roll: none in range.
        {"counter-25fps-17s.mp4", 21, 30, 1, 1, 5, 0, 0, -1},
        // The file ends less than half a step past the range: the last
        // index still names the last record.
        {"counter-25fps-17s.mp4", 10, 16.96, 3, 36, 15, 35, 21, 250},
    };
    for (const Grab& g : cases) {
        SCOPED_TRACE(testing::Message() << g.file << " " << g.startS << "-" << g.endS << " s at " << g.imagesPerSecond);
        grab(g);
        EXPECT_EQ(list.count(), g.records);
        EXPECT_EQ(list.rangeFirstIndex, g.first);
        EXPECT_EQ(list.rangeLastIndex, g.last);
        EXPECT_EQ(list.shownFrameCount, g.shown);
        EXPECT_EQ(list.listFloorIndex, 0);
        EXPECT_EQ(list.listCeilingIndex, g.records - 1);
        EXPECT_FALSE(list.grabCancelled);
        for (int64_t i = 0; i < list.count(); ++i)
            EXPECT_EQ(list.records[size_t(i)].inRange, i >= g.first && i <= g.last) << i;
        if (g.firstShownFrame >= 0) {
            EXPECT_EQ(thumbnailFrame(g.first), g.firstShownFrame);
        }

        // Each thumbnail shows the frame the rule names: the k-th taken frame
        // is decoded frame ceil((k - 1) x step) after the seek target. A step
        // that single precision cannot hold (25 / 3) may land one frame late.
        const double step = std::max(1.0, 25.0 / g.imagesPerSecond);
        const bool exact = float(step) == step;
        const int seekFrame = int(std::max(0.0, g.startS - 5) * 25);
        for (int64_t k = 0; k < list.count(); ++k) {
            const int ideal = seekFrame + int(std::ceil(k * step - 1e-6));
            const int frame = thumbnailFrame(k);
            if (exact)
                ASSERT_EQ(frame, ideal) << "record " << k;
            else
                ASSERT_TRUE(frame == ideal || frame == ideal + 1) << "record " << k << ": " << frame;
        }
    }
}

TEST_F(GrabTest, SetsTheSourceFrameCountAndReportsProgress)
{
    std::vector<int32_t> positions;
    int32_t maximum = 0;
    ASSERT_TRUE(open("counter-25fps-30s.mp4").opened());
    clip.rangeStartUs = 10000000;
    clip.rangeEndUs = 20000000;
    clip.imagesPerSecond = 1;
    clip.updateRangeSummary();
    EXPECT_EQ(clip.rangeFrames, 10);  // images, in the main window
    ASSERT_TRUE(fw::grabFrames(source, list, fw::kStripHeight, [&](int32_t position, int32_t max) {
        positions.push_back(position);
        maximum = max;
    }));
    EXPECT_EQ(clip.rangeFrames, 250);  // source frames, once grabbed
    EXPECT_DOUBLE_EQ(clip.rangeSeconds, 10.0);
    // Frames 125 (5 s) to 650 (26 s, the last record's) are decoded, and no more.
    EXPECT_EQ(maximum, 526);
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 526);
    for (const fw::FrameRecord& r : list.records) {
        EXPECT_EQ(r.thumbnail.width(), 100);
        EXPECT_EQ(r.thumbnail.height(), 75);
    }
}

TEST_F(GrabTest, CancelStopsAtTheNextPassAndStillMarksTheRange)
{
    ASSERT_TRUE(open("counter-25fps-30s.mp4").opened());
    clip.rangeStartUs = 10000000;
    clip.rangeEndUs = 20000000;
    clip.imagesPerSecond = 1;
    int reports = 0;
    const bool done = fw::grabFrames(source, list, fw::kStripHeight, [&](int32_t, int32_t) {
        if (++reports == 60)
            list.grabCancelled = true;  // the Cancel button
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(list.grabCancelled);
    EXPECT_EQ(list.count(), 3);  // frames 0, 25 and 50 were taken before
    EXPECT_EQ(list.listCeilingIndex, 2);
    EXPECT_EQ(list.shownFrameCount, 0);
}

TEST_F(GrabTest, ANewGrabReplacesTheLastOne)
{
    grab({"counter-25fps-30s.mp4", 10, 20, 1, 22, 5, 15, 11, 250});
    grab({"counter-25fps-30s.mp4", 0, 2, 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(list.count(), 9);  // 0..200 by 25: range 50 frames + 150
    EXPECT_EQ(list.shownFrameCount, 3);
    EXPECT_EQ(thumbnailFrame(0), 0);
}

TEST_F(GrabTest, ATruncatedFileEndsTheGrabEarly)
{
    ASSERT_TRUE(open("truncated.mp4").opened());
    clip.rangeStartUs = 0;
    clip.rangeEndUs = 10000000;
    clip.imagesPerSecond = 5;
    ASSERT_TRUE(fw::grabFrames(source, list, fw::kStripHeight));
    EXPECT_GT(list.count(), 0);
    EXPECT_LT(list.count(), 50);
    EXPECT_EQ(list.rangeLastIndex, list.count() - 1);
    for (int64_t k = 0; k < list.count(); ++k)
        EXPECT_EQ(thumbnailFrame(k), 5 * k);
}
