#include "ClipFixture.h"

#include "app/core/FrameList.h"

TEST_F(ClipTest, SeekShowsTheFrameAfterTheOneReachingTheTarget)
{
    ASSERT_TRUE(open("counter-25fps-10s.mp4").opened());
    struct Case {
        int64_t targetUs;
        int shownFrame;
    };
    const Case cases[] = {
        {0, 1},         // the first frame has time 0: the one after it is shown
        {5000000, 126}, // frame 125 reaches 5 s
        {5530000, 140}, // 138 (5.52 s) is behind it, 139 reaches it
        {9960000, -1},  // the last frame reaches it; nothing follows
        {2000000, 51},  // backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetUs);
        shown.clear();
        ASSERT_TRUE(source.seekTo(c.targetUs));
        if (c.shownFrame < 0) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_EQ(shown, std::vector<int>{c.shownFrame});
        EXPECT_EQ(source.currentPositionUs(), c.shownFrame * 40000);
    }
}

TEST_F(ClipTest, SeekAdvancesTheDecodeClockPerFrame)
{
    ASSERT_TRUE(open("counter-25fps-10s.mp4").opened());
    ASSERT_TRUE(source.seekTo(5000000));
    // One frame found at the target, one shown, and one more for the next.
    EXPECT_EQ(clip.decodeClockUs, 5000000 + 3 * 40000);
    ASSERT_TRUE(source.seekTo(5530000));
    // One more for the catch-up step.
    EXPECT_EQ(clip.decodeClockUs, 5530000 + 4 * 40000);
    ASSERT_TRUE(source.showNextFrame());
    EXPECT_EQ(shown.back(), 141);
    EXPECT_EQ(clip.decodeClockUs, 5530000 + 5 * 40000);
}

TEST_F(ClipTest, CurrentPositionFallsBackToTheDecodeClockAtZero)
{
    ASSERT_TRUE(open("counter-25fps-10s.mp4").opened());
    // Opening showed frame 0, whose time is 0.
    EXPECT_EQ(decoder.FramePtsUs(), 0);
    EXPECT_EQ(source.currentPositionUs(), 40000);
    ASSERT_TRUE(source.showNextFrame());
    EXPECT_EQ(source.currentPositionUs(), 40000);
    ASSERT_TRUE(source.showNextFrame());
    EXPECT_EQ(source.currentPositionUs(), 80000);
}

TEST_F(ClipTest, EscapeDuringTheCatchUpAbortsTheSeek)
{
    ASSERT_TRUE(open("counter-25fps-10s.mp4").opened());
    shown.clear();
    clip.seekAbort = true;
    EXPECT_FALSE(source.seekTo(5530000));
    EXPECT_TRUE(shown.empty());  // the preview keeps its last frame
    // A seek that needs no catch-up is not held up by it.
    EXPECT_TRUE(source.seekTo(5000000));
    EXPECT_EQ(shown, std::vector<int>{126});
}

TEST_F(ClipTest, ShowingStopsAtTheEndOfTheFile)
{
    ASSERT_TRUE(open("size-720x360.mp4").opened());
    int count = 0;
    while (source.showNextFrame())
        ++count;
    EXPECT_EQ(count, 4);  // five frames, the first shown by the open
    EXPECT_TRUE(decoder.EndOfStream());
    EXPECT_EQ(source.frameBitmap().width(), 720);
    EXPECT_EQ(source.frameBitmap().bitsPerPixel(), 32);
}

TEST_F(ClipTest, ThumbnailHoldsTheFrameInsideABlackBorder)
{
    ASSERT_TRUE(open("counter-25fps-10s.mp4").opened());
    ASSERT_TRUE(decoder.Seek(0, 4000000));
    fw::FrameRecord record;
    record.thumbnail.resize(fw::kThumbnailWidth, fw::kStripHeight, 24);
    ASSERT_TRUE(source.readFrameThumb(record));
    const fw::FrameBitmap& t = record.thumbnail;
    EXPECT_EQ(fw::fixtures::counterValue(t, 1, 1, 95, 73), 100);
    // Frame 100 has bit 2 set: its band is white right up to the picture's edge.
    EXPECT_GT(fw::colorG(t.colorAt(1, 1 + 73 * 5 / 20)), 200);
    EXPECT_GT(fw::colorG(t.colorAt(95, 1 + 73 * 5 / 20)), 200);
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(t.colorAt(x, 0), 0u) << x;
        EXPECT_EQ(t.colorAt(x, 74), 0u) << x;
    }
    for (int y = 0; y < 75; ++y)
        for (int x : {0, 96, 97, 98, 99})
            EXPECT_EQ(t.colorAt(x, y), 0u) << x << "," << y;
    EXPECT_EQ(clip.decodeClockUs, 40000);  // thumbnails leave the clock alone

    // Past the end nothing is read.
    ASSERT_TRUE(decoder.Seek(0, 20000000));
    EXPECT_FALSE(source.readFrameThumb(record));
}
