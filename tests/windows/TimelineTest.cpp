// The timeline of the main window: marker drags with their clamps and drops,
// the seek bar's clicks, Set Start and Set End, the six time edits and the
// range labels, on a 10-second clip at 25 frames per second.
#include "tests/windows/MainFormFixture.h"

namespace {

class Timeline : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        openClip("counter-25fps-10s.mp4");
        ASSERT_TRUE(form->clip.loaded());
    }

    // Drags a marker by dx pixels with the mouse: press, move, release.
    static void drag(QWidget* marker, int dx)
    {
        const QPoint grip(5, 9);
        QTest::mousePress(marker, Qt::LeftButton, {}, grip);
        QTest::mouseMove(marker, grip + QPoint(dx, 0));
        QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(dx, 0));
    }

    static void type(QLineEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
    }
};

TEST_F(Timeline, MarkersStopAtTheTrackEndsAndAtEachOtherAndDropInsideTheClip)
{
    drag(form->startMarker, -100);
    EXPECT_EQ(form->startMarker->x(), 282);
    // Dropped at frame 0, the start is 1 microsecond, not 0.
    EXPECT_EQ(form->clip.rangeStartUs, 1);
    EXPECT_EQ(startText(), "00:00:00");

    drag(form->endMarker, 100);
    EXPECT_EQ(form->endMarker->x(), 489);
    // Frame 250 is 10 s, the whole clip: the end stays one microsecond inside it.
    EXPECT_EQ(form->clip.rangeEndUs, 9999999);

    drag(form->startMarker, 400);
    EXPECT_EQ(form->startMarker->x(), 488);
    drag(form->startMarker, -150);
    EXPECT_EQ(form->startMarker->x(), 338);
    drag(form->endMarker, -400);
    EXPECT_EQ(form->endMarker->x(), 339);
    EXPECT_EQ(form->rangeStrip->geometry(), QRect(349, 419, 1, 4));

    // A drop in the middle: frame round(56 / 0.828) = 68, 2.72 s.
    EXPECT_EQ(form->clip.rangeStartUs, 2720000);
    EXPECT_EQ(form->clip.frameIndex, 69);
    EXPECT_EQ(form->clip.rangeEndUs, 2760000);
    EXPECT_EQ(endText(), "00:00:02");
    EXPECT_EQ(form->workAreaLabel->text(), "00:00:00:040");
}

TEST_F(Timeline, MarkersDoNotMoveDuringPlayback)
{
    int leftDuringPlay = -1;
    QTimer::singleShot(100, form, [&] {
        EXPECT_FALSE(form->playButton->isEnabled());
        drag(form->startMarker, 60);
        leftDuringPlay = form->startMarker->x();
        form->onPauseClicked();
    });
    press(form->playButton);
    EXPECT_EQ(leftDuringPlay, 282);
    EXPECT_EQ(form->clip.rangeStartUs, 0);
    drag(form->startMarker, 60);
    EXPECT_EQ(form->startMarker->x(), 342);
}

TEST_F(Timeline, SeekBarClicksFromTheFillsFirstColumnOn)
{
    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(110, 7));
    // round(104 / (207 / 250)) = 126: 5.04 s.
    EXPECT_EQ(form->clip.frameIndex, 126);
    EXPECT_EQ(startText(), "00:00:05");
    EXPECT_NEAR(shownCounter(), 127, 1);
    // The range does not change.
    EXPECT_EQ(form->clip.rangeStartUs, 0);
    EXPECT_EQ(form->startMarker->x(), 282);

    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(5, 7));
    EXPECT_EQ(form->clip.frameIndex, 126);
    EXPECT_EQ(startText(), "00:00:05");

    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(6, 7));
    EXPECT_EQ(form->clip.frameIndex, 0);
    EXPECT_EQ(startText(), "00:00:00");
    EXPECT_LE(shownCounter(), 1);
}

TEST_F(Timeline, SetStartAndSetEndTakeTheCurrentPosition)
{
    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(110, 7));
    const int64_t p = form->video.currentPositionUs();
    ASSERT_GT(p, 5000000);
    QTest::mouseClick(form->setEndButton, Qt::LeftButton);
    EXPECT_EQ(form->clip.rangeEndUs, p);
    EXPECT_EQ(form->endMarker->x(), form->markerLeft(form->clip.frameOfTime(p)));
    EXPECT_EQ(endText(), "00:00:05");
    // The start cannot be set at or after the end.
    QTest::mouseClick(form->setStartButton, Qt::LeftButton);
    EXPECT_EQ(form->clip.rangeStartUs, 0);

    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(50, 7));
    const int64_t q = form->video.currentPositionUs();
    QTest::mouseClick(form->setStartButton, Qt::LeftButton);
    EXPECT_EQ(form->clip.rangeStartUs, q);
    EXPECT_EQ(form->startMarker->x(), form->markerLeft(form->clip.frameOfTime(q)));
    EXPECT_EQ(form->rangeStrip->x(), form->startMarker->x() + 11);
    EXPECT_EQ(form->rangeStrip->width(), form->endMarker->x() - form->startMarker->x());
}

TEST_F(Timeline, TimeEditsSetTheRangeWithinTheClip)
{
    EXPECT_EQ(form->workAreaLabel->text(), "00:00:10:000");
    EXPECT_EQ(form->totalLabel->text(), "Total about:11 frames.");

    type(form->startSecondsEdit, "04");
    EXPECT_EQ(form->clip.rangeStartUs, 4000000);
    EXPECT_EQ(form->startMarker->x(), form->markerLeft(100));
    EXPECT_EQ(form->workAreaLabel->text(), "00:00:06:000");
    EXPECT_EQ(form->totalLabel->text(), "Total about:7 frames.");

    // Past the clip's end: the seconds fall back to "00", the start to 0.
    type(form->startSecondsEdit, "99");
    EXPECT_EQ(form->startSecondsEdit->text(), "00");
    EXPECT_EQ(form->clip.rangeStartUs, 0);
    EXPECT_EQ(form->startMarker->x(), 282);

    type(form->endSecondsEdit, "08");
    EXPECT_EQ(form->clip.rangeEndUs, 8000000);
    EXPECT_EQ(form->endMarker->x(), form->markerLeft(200));

    // A start equal to the end changes nothing but the edit.
    type(form->startSecondsEdit, "08");
    EXPECT_EQ(form->startSecondsEdit->text(), "08");
    EXPECT_EQ(form->clip.rangeStartUs, 0);
    // Not a number: read as 0.
    type(form->endMinutesEdit, "x1");
    EXPECT_EQ(form->clip.rangeEndUs, 8000000);
}

TEST(TimelineBeforeAClip, DoesNothing)
{
    fw::createWindows();
    fw::MainWindow* form = fw::mainWindow;
    form->show();
    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(50, 7));
    QTest::mousePress(form->startMarker, Qt::LeftButton, {}, QPoint(5, 9));
    QTest::mouseMove(form->startMarker, QPoint(45, 9));
    QTest::mouseRelease(form->startMarker, Qt::LeftButton, {}, QPoint(45, 9));
    QTest::mouseClick(form->setStartButton, Qt::LeftButton);
    form->startSecondsEdit->setText(QStringLiteral("05"));
    EXPECT_EQ(form->startMarker->x(), 282);
    EXPECT_EQ(form->clip.rangeStartUs, 0);
    EXPECT_EQ(form->clip.frameIndex, 0);
    EXPECT_TRUE(form->seekBar->picture().isNull());
    fw::destroyWindows();
}

} // namespace
