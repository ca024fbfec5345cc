/*
 * Checks the strip of thumbnails and the preview on a clip whose pictures carry their own frame
 * number, so that what is shown can be read back from pixels. A grab holds more records than the
 * chosen range; the add and remove buttons move rangeFirstIndex and rangeLastIndex within them,
 * and the label, the strip and the inRange marks must follow. The preview walks the same range,
 * driven by its real timer in one test and by direct calls of onPreviewTick() in another. Messages
 * are collected by an answerer that must exist before the clicks.
 */
#include "OutputWindowSupport.h"

#include "app/core/FrameStrip.h"

#include <QScrollBar>

using namespace fw;
using namespace fw::test;

namespace {

// The frame numbers the strip shows, read from its pixels: one per 100-pixel place.
std::vector<int> stripFrames(OutputWindow& w)
{
    // grab() paints the whole widget, including the part that is scrolled out of view.
    const QImage strip = w.stripBox->grab().toImage();
    std::vector<int> frames;
    // Only whole places are read, so a strip 1100 pixels wide gives 11 numbers. The picture starts
    // one pixel in from the left and top of its place, and the mask drops the alpha byte.
    for (int left = 0; left + kThumbnailWidth <= strip.width(); left += kThumbnailWidth)
        frames.push_back(counterValue([&](int x, int y) { return strip.pixel(left + 1 + x, 1 + y) & 0xFFFFFF; },
                                      kThumbnailPictureWidth, kStripHeight - 2));
    return frames;
}

// The frame numbers expected for count records from record first on. The file has 25 frames a
// second and one is grabbed per second, so record 5 is frame 125 + 25 * 5 = 250, the picture at 10
// s.
std::vector<int> expectedFrames(int first, int count)
{
    std::vector<int> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(125 + 25 * (first + i));  // record i is frame 125 + 25 i
    return frames;
}

}  // namespace

TEST_F(OutputWindowTest, StripGrowsIntoThePreRollAndTailAndShrinksToTwo)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    // 5 records before the range, 11 from 10 s to 20 s with both ends counted, and 6 after it.
    ASSERT_EQ(g.frames.count(), 22);
    OutputWindow& w = openOn(g);
    EXPECT_EQ(w.frameCountLabel->text(), "Total 11 frames.");
    EXPECT_EQ(w.stripBox->size(), QSize(1100, 75));
    EXPECT_EQ(stripFrames(w), expectedFrames(5, 11));
    // The preview is already running when the window opens, so only Pause can be pressed.
    EXPECT_FALSE(w.playButton->isEnabled());
    EXPECT_TRUE(w.pauseButton->isEnabled());
    EXPECT_TRUE(w.previewTimer.isActive());

    MessageAnswerer messages;
    click(w.addTenAtStartButton);  // add ten at the start: only 5 are there
    EXPECT_EQ(g.frames.rangeFirstIndex, 0);
    EXPECT_EQ(w.frameCountLabel->text(), "Total 16 frames.");
    EXPECT_EQ(stripFrames(w), expectedFrames(0, 16));
    // The view goes to the end that was changed: to the far left here, to the far right after
    // adding at the end.
    EXPECT_EQ(w.stripScroll->horizontalScrollBar()->value(), 0);
    click(w.addTenAtStartButton);
    EXPECT_EQ(w.frameCountLabel->text(), "Total 16 frames.");
    click(w.addTenAtEndButton);  // add ten at the end: 6 are there
    EXPECT_EQ(g.frames.rangeLastIndex, 21);
    EXPECT_EQ(w.frameCountLabel->text(), "Total 22 frames.");
    EXPECT_EQ(w.stripScroll->horizontalScrollBar()->value(), w.stripScroll->horizontalScrollBar()->maximum());
    click(w.addOneAtEndButton);
    EXPECT_EQ(w.frameCountLabel->text(), "Total 22 frames.");
    // The constant holds carriage returns where the collected text has line feeds. Four clicks
    // have brought two messages.
    const std::string adding = QString::fromLatin1(kAddingMessage).replace('\r', '\n').toStdString();
    EXPECT_EQ(messages.texts, (std::vector<std::string>{adding, adding}));
    EXPECT_TRUE(w.previewTimer.isActive());

    messages.texts.clear();
    // The range goes from records 0-21 to 10-21 and then to 10-11.
    click(w.removeTenAtStartButton);  // 22 -> 12
    click(w.removeTenAtEndButton);  // 12 -> 2
    EXPECT_EQ(w.frameCountLabel->text(), "Total 2 frames.");
    EXPECT_EQ(stripFrames(w), expectedFrames(10, 2));
    for (QWidget* button : {w.removeOneAtStartButton, w.removeOneAtEndButton, w.removeTenAtStartButton, w.removeTenAtEndButton})
        click(button);
    EXPECT_EQ(w.frameCountLabel->text(), "Total 2 frames.");
    // At two frames none of the four buttons takes anything away, and each click is answered with
    // the message.
    EXPECT_EQ(messages.texts, std::vector<std::string>(4, kRemovingMessage));
    // From 10-11 the range grows to 8-11 and then shrinks to 8-10, so the strip starts at record 8
    // with three frames.
    click(w.addOneAtStartButton);  // one back at the start, then one off at the end
    click(w.addOneAtStartButton);
    click(w.removeOneAtEndButton);
    EXPECT_EQ(stripFrames(w), expectedFrames(8, 3));
    EXPECT_EQ(g.frames.shownFrameCount, 3);
    // The marks on the records are kept beside the two range ends, so they are counted to see that
    // both agree.
    int marked = 0;
    for (const FrameRecord& r : g.frames.records)
        marked += r.inRange;
    EXPECT_EQ(marked, 3);
}

TEST_F(OutputWindowTest, OneFrameSelectionCannotShrink)
{
    // At one frame a second only the one at 10 s falls between 10 and 10.4.
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 10.4, 1);
    ASSERT_EQ(g.frames.shownFrameCount, 1);
    OutputWindow& w = openOn(g);
    MessageAnswerer messages;
    for (QWidget* button : {w.removeOneAtStartButton, w.removeOneAtEndButton, w.removeTenAtStartButton, w.removeTenAtEndButton})
        click(button);
    // Four clicks give two messages here, not four as with two frames; the selection stays as it
    // is either way.
    EXPECT_EQ(messages.texts, std::vector<std::string>(2, kRemovingMessage));
    EXPECT_EQ(w.frameCountLabel->text(), "Total 1 frames.");
    EXPECT_EQ(g.frames.shownFrameCount, 1);
}

TEST_F(OutputWindowTest, TwoTimesPlaysTheSelectionTwiceAndStopsOnItsLastFrame)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 14, 1);
    OutputWindow& w = openOn(g);
    const int shown = g.frames.shownFrameCount;
    ASSERT_GE(shown, 3);
    w.delayEdit->setText("0.01");
    choose(w.cycleCombo, 2);
    // The list's "2 Times" is held as the number of repeats after the first pass.
    EXPECT_EQ(w.loopSetting, 1);
    click(w.pauseButton);  // pause, then play from the start of a pass
    EXPECT_FALSE(w.previewTimer.isActive());
    EXPECT_TRUE(w.playButton->isEnabled());
    // The preview has been running since the window opened, so its place and its count of passes
    // are set back before the measured run.
    w.previewIndex = 0;
    w.previewCycles = 0;
    std::vector<int64_t> drawn;
    // Relies on running after the window's own slot, so that it reads the frame this tick has
    // drawn; Qt calls slots in the order they were connected.
    QObject::connect(&w.previewTimer, &QTimer::timeout, [&] { drawn.push_back(w.previewShown()); });
    click(w.playButton);
    EXPECT_FALSE(w.playButton->isEnabled());
    // Keeps the event loop going so that the timer can fire. Play becoming available again is the
    // sign that the last pass is over.
    QTRY_VERIFY_WITH_TIMEOUT(w.playButton->isEnabled(), 20000);
    EXPECT_FALSE(w.pauseButton->isEnabled());
    EXPECT_FALSE(w.previewTimer.isActive());
    std::vector<int64_t> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int64_t i = g.frames.rangeFirstIndex; i <= g.frames.rangeLastIndex; ++i)
            expected.push_back(i);
    // A selection of n frames therefore gives 2n + 1 entries.
    expected.push_back(g.frames.rangeLastIndex);  // the tick that ends the second pass draws nothing
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(w.previewShown(), g.frames.rangeLastIndex);
}

TEST_F(OutputWindowTest, PreviewPlaysInTheFilesOrderAndHoldsTheLastFrameForTheEndPause)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 13, 1);
    OutputWindow& w = openOn(g);
    ASSERT_EQ(g.frames.shownFrameCount, 4);
    click(w.pauseButton);  // the test steps the preview itself
    w.delayEdit->setText("0.1");
    struct Case {
        bool reverse, bounce;
        const char* pause;
        // A bounce does not repeat its turning points: 0 1 2 3 2 1 is followed by the 0 of the
        // next pass.
        std::vector<int64_t> order;  // places in the strip, one pass
        // The longer of delay and end pause, not their sum: a pause of 1.5 s gives 1500 and not
        // 1600, and one of 0.05 s leaves the 100 ms of the delay.
        int lastMs;  // how long the pass's last frame stays up
    };
    // Each case changes the controls in the middle of the previous case's
    // pass: the preview starts again from the new order's first frame.
    for (const Case& c : {Case{true, true, "1.5", {3, 2, 1, 0, 1, 2}, 1500},
                          Case{true, false, "1.5", {3, 2, 1, 0}, 1500},
                          Case{false, true, "0", {0, 1, 2, 3, 2, 1}, 100},
                          Case{false, false, "0.05", {0, 1, 2, 3}, 100}}) {
        SCOPED_TRACE(std::string(c.pause) + (c.reverse ? " reverse" : "") + (c.bounce ? " bounce" : ""));
        w.onPreviewTick();
        w.reverseCheck->setChecked(c.reverse);
        w.bounceCheck->setChecked(c.bounce);
        w.endPauseEdit->selectAll();
        QTest::keyClicks(w.endPauseEdit, QString::fromLatin1(c.pause));
        // Return ends the editing of the field, as a user would do it.
        QTest::keyClick(w.endPauseEdit, Qt::Key_Return);
        std::vector<int64_t> order;
        std::vector<int> ms;
        for (size_t tick = 0; tick <= c.order.size(); ++tick) {  // one pass and the next one's first frame
            w.onPreviewTick();
            // The preview counts in records, including those before the range; taking off the
            // range's start gives places in the strip.
            order.push_back(w.previewShown() - g.frames.rangeFirstIndex);
            // Read after the tick, the interval is the time for which the frame just drawn stays
            // up.
            ms.push_back(w.previewTimer.interval());
        }
        std::vector<int64_t> expectedOrder = c.order;
        expectedOrder.push_back(c.order.front());
        std::vector<int> expectedMs(c.order.size() + 1, 100);
        expectedMs[c.order.size() - 1] = c.lastMs;
        EXPECT_EQ(order, expectedOrder);
        EXPECT_EQ(ms, expectedMs);
    }
    // Setting an interval must not start the paused timer again.
    EXPECT_FALSE(w.previewTimer.isActive());
}
