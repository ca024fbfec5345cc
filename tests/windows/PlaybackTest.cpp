// Playback in the main window: Play to the range end, Stop back to the
// range start, Previous and Next, Space from any control, the preview click,
// Escape aborting a seek, and closing the window while it plays.
#include "tests/windows/MainFormFixture.h"

namespace {

class Playback : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        openClip("counter-25fps-10s.mp4");
        ASSERT_TRUE(form->clip.loaded());
    }

    bool transport(bool play, bool pause, bool stop) const
    {
        return form->playButton->isEnabled() == play && form->pauseButton->isEnabled() == pause
               && form->stopButton->isEnabled() == stop;
    }
};

TEST_F(Playback, PlayStopsAtTheRangeEndAndStopReturnsToTheRangeStart)
{
    form->endSecondsEdit->setText(QStringLiteral("02"));
    ASSERT_EQ(form->clip.rangeEndUs, 2000000);
    form->onStopClicked();  // the edit's seek went to the end: back to the start
    bool playingState = false;
    QTimer::singleShot(50, form, [&] { playingState = transport(false, true, true) && form->playbackTimer->isActive(); });
    press(form->playButton);
    EXPECT_TRUE(playingState);
    // Playback ends at the first frame whose time reaches 2 s.
    EXPECT_NEAR(shownCounter(), 50, 1);
    const int last = shownCounter();
    EXPECT_TRUE(transport(true, false, true));
    EXPECT_FALSE(form->playbackTimer->isActive());
    EXPECT_TRUE(form->clip.playStopped);

    // Nothing left to play: Play ends at once.
    press(form->playButton);
    EXPECT_EQ(shownCounter(), last);

    // The refresh timer may have shown 00:00:01 already: type it afresh.
    form->startSecondsEdit->setText(QStringLiteral("00"));
    form->startSecondsEdit->setText(QStringLiteral("01"));
    ASSERT_EQ(form->clip.rangeStartUs, 1000000);
    press(form->stopButton);
    EXPECT_TRUE(transport(true, false, false));
    EXPECT_EQ(startText(), "00:00:01");
    EXPECT_EQ(form->clip.frameIndex, 25);
    EXPECT_NEAR(shownCounter(), 26, 1);
}

TEST_F(Playback, StopDuringPlaybackShowsTheRangeStart)
{
    form->startSecondsEdit->setText(QStringLiteral("03"));
    QTimer::singleShot(300, form, [&] { press(form->stopButton); });
    press(form->playButton);
    EXPECT_TRUE(transport(true, false, false));
    EXPECT_EQ(startText(), "00:00:03");
    EXPECT_NEAR(shownCounter(), 76, 1);
}

TEST_F(Playback, PreviousStepsBackEightTenthsOfASecondAndNextOneFrame)
{
    // At the start there is nothing 0.8 s back.
    press(form->previousButton);
    EXPECT_EQ(shownCounter(), 0);
    EXPECT_EQ(startText(), "00:00:00");

    for (int i = 0; i < 3; ++i)
        press(form->nextButton);
    EXPECT_EQ(shownCounter(), 3);
    EXPECT_EQ(form->clip.frameIndex, 3);

    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(110, 7));
    const int at = shownCounter();
    press(form->previousButton);
    EXPECT_NEAR(shownCounter(), at - 20, 1);
    EXPECT_EQ(startText(), "00:00:04");
}

TEST_F(Playback, SpaceTogglesFromAFocusedEditAndTheEditGetsNoSpace)
{
    form->startMinutesEdit->setFocus();
    bool playing = false;
    QTimer::singleShot(150, form, [&] {
        playing = !form->clip.playStopped && !form->playButton->isEnabled();
        QTest::keyClick(form->startMinutesEdit, Qt::Key_Space);
    });
    QTest::keyClick(form->startMinutesEdit, Qt::Key_Space);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(form->clip.playStopped);
    EXPECT_TRUE(transport(true, false, true));
    EXPECT_EQ(form->startMinutesEdit->text(), "00");
    EXPECT_GT(shownCounter(), 0);

    // A click on the preview does the same.
    QTimer::singleShot(150, form, [&] {
        playing = !form->clip.playStopped;
        press(form->previewImage);
    });
    const int before = shownCounter();
    press(form->previewImage);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(form->clip.playStopped);
    EXPECT_GT(shownCounter(), before);
}

TEST_F(Playback, EscapeHeldAbortsASeekAndReleasedLetsSeeksFinish)
{
    // At 29.97 frames per second the program counts 29: the seek bar's times
    // fall between frames, and a seek catches up to them frame by frame.
    openClip("counter-30000-1001fps-20s.mp4");
    ASSERT_EQ(form->clip.totalFrames, 581);
    QTest::keyPress(form, Qt::Key_Escape);
    EXPECT_TRUE(form->clip.seekAbort);
    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(63, 7));
    EXPECT_EQ(startText(), "00:00:00");
    EXPECT_EQ(shownCounter(), 0);

    QTest::keyRelease(form, Qt::Key_Escape);
    EXPECT_FALSE(form->clip.seekAbort);
    QTest::mouseClick(form->seekBar, Qt::LeftButton, {}, QPoint(63, 7));
    EXPECT_EQ(startText(), "00:00:05");
    EXPECT_EQ(shownCounter(), 167);
}

TEST_F(Playback, ClosingTheWindowDuringPlaybackEndsIt)
{
    QTimer::singleShot(150, form, [&] { form->close(); });
    press(form->playButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->clip.playStopped);
    EXPECT_FALSE(form->playbackTimer->isActive());
}

} // namespace
