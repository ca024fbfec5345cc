/*
 * Presses Run on the main window and checks what comes of it: a message or nothing at all when no
 * clip is ready, otherwise a grab in the modal progress dialog and then the output window. Both
 * dialogs run inside the click, so a test sets up its watchers, connections and timers first and
 * checks the results once the click returns. An OutputWindowWatch records the output window's
 * state and closes it, without which the click would keep waiting. The last test runs the progress
 * dialog directly, without the Run button.
 */
#include "tests/windows/WithMainWindow.h"

#include "app/windows/OutputWindow.h"
#include "app/windows/GrabProgressDialog.h"

#include <QScrollBar>

namespace {

// Watches the output window: where and how it was shown, and closes it.
class OutputWindowWatch : public QObject {
public:
    OutputWindowWatch() { fw::outputWindow->installEventFilter(this); }
    int shown = 0;
    bool modal = false;
    QPoint place;
    // The strip state the window was shown with.
    int shownFrameCount = -1;
    QString label;
    int stripWidth = -1;
    // These start out different from what the grab test expects, as do the numbers set to -1, so a
    // snapshot that was never taken cannot pass.
    bool playEnabled = true, pauseEnabled = false, previewRunning = false;
    int cycle = -1, loopSetting = -1, scroll = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ++shown;
            place = fw::outputWindow->pos();
            // Show arrives while the window is still being shown, so the reading waits for the
            // next turn of the event loop. The rejection comes last because it ends the modal
            // loop, and with it the click on Run. The watch must live until then, as the lambda
            // fills its members.
            QTimer::singleShot(0, [this] {
                modal = QApplication::activeModalWidget() == fw::outputWindow;
                fw::OutputWindow* w = fw::outputWindow;
                shownFrameCount = fw::mainWindow->frameList.shownFrameCount;
                label = w->frameCountLabel->text();
                stripWidth = w->stripBox->width();
                playEnabled = w->playButton->isEnabled();
                pauseEnabled = w->pauseButton->isEnabled();
                previewRunning = w->previewTimer.isActive();
                cycle = w->cycleCombo->currentIndex();
                loopSetting = w->loopSetting;
                scroll = w->stripScroll->horizontalScrollBar()->value();
                fw::outputWindow->reject();
            });
        }
        return false;
    }
};

using RunCommand = WithMainWindow;

TEST_F(RunCommand, WithoutAVideoAsksForOne)
{
    OutputWindowWatch output;
    form->show();
    EXPECT_EQ(messageShownBy([&] { click(form->runButton); }), QStringLiteral("Please input video file."));
    EXPECT_FALSE(fw::grabProgressDialog->isVisible());
    EXPECT_EQ(output.shown, 0);
}

TEST_F(RunCommand, PressedWhileAClipOpensDoesNothing)
{
    OutputWindowWatch output;
    form->show();
    // The click comes while opening hands the window its pending events.
    EXPECT_EQ(messageShownBy([&] {
                  QTimer::singleShot(0, form, [&] { click(form->runButton); });
                  open("counter-25fps-10s.mp4");
              }),
              QString());
    EXPECT_EQ(output.shown, 0);
    EXPECT_TRUE(form->openButton->isEnabled());
}

TEST_F(RunCommand, GrabsTheRangeAndShowsTheOutputWindowBesideTheMainWindow)
{
    OutputWindowWatch output;
    open("counter-25fps-10s.mp4");
    form->clip.rangeStartUs = 2000000;
    form->clip.rangeEndUs = 4000000;
    form->show();
    form->move(300, 200);
    // Left over from an earlier output run.
    fw::outputWindow->cycleCombo->setCurrentIndex(2);
    // Both leftovers are nonzero, so the zeros read at the showing prove that the run resets them.
    fw::outputWindow->loopSetting = 1;
    bool grabbingWindowModal = false;
    QObject::connect(fw::grabProgressDialog->progressBar, &QProgressBar::valueChanged, [&] {
        grabbingWindowModal = QApplication::activeModalWidget() == fw::grabProgressDialog;
    });

    EXPECT_EQ(messageShownBy([&] { click(form->runButton); }), QString());

    // The preview moved to the range start before the grab.
    EXPECT_EQ(form->clip.frameIndex, 50);
    EXPECT_EQ(form->startSecondsEdit->text(), QStringLiteral("02"));
    EXPECT_TRUE(grabbingWindowModal);
    EXPECT_FALSE(fw::grabProgressDialog->isVisible());
    EXPECT_EQ(fw::grabProgressDialog->result(), QDialog::Accepted);
    EXPECT_FALSE(fw::grabProgressDialog->closeTimer.isActive());

    ASSERT_EQ(output.shown, 1);
    EXPECT_TRUE(output.modal);
    // Measured from where the form really stands: from (300, 200) the output window goes to (460,
    // 150).
    EXPECT_EQ(output.place, form->pos() + QPoint(160, -50));
    EXPECT_FALSE(fw::outputWindow->isVisible());

    // One image a second from 2 s to 4 s: the frames at 2, 3 and 4 s, after
    // the pre-roll from 0 s.
    const fw::FrameList& list = form->frameList;
    EXPECT_EQ(output.shownFrameCount, 3);
    EXPECT_EQ(output.label, QStringLiteral("Total 3 frames."));
    EXPECT_EQ(output.stripWidth, 300);
    EXPECT_FALSE(output.playEnabled);
    EXPECT_TRUE(output.pauseEnabled);
    EXPECT_TRUE(output.previewRunning);
    EXPECT_EQ(output.cycle, 0);
    EXPECT_EQ(output.loopSetting, 0);
    EXPECT_EQ(output.scroll, 0);
    // The pre-roll images at 0 and 1 s take indexes 0 and 1, so the range itself starts at 2 and
    // ends at 4, which gives the three frames counted above.
    EXPECT_EQ(list.rangeFirstIndex, 2);
    EXPECT_EQ(list.rangeLastIndex, 4);
    std::vector<int> shown;
    // The inRange test leaves out the pre-roll records. The counter read from each picture is its
    // frame number in the clip: 2, 3 and 4 s at 25 frames per second are 50, 75 and 100.
    for (const fw::FrameRecord& r : list.records)
        if (r.inRange)
            shown.push_back(fw::fixtures::counterValue(r.thumbnail, 1, 1, 95, fw::kStripHeight - 2));
    EXPECT_EQ(shown, (std::vector<int>{50, 75, 100}));
}

// Run pressed while the clip plays: the play stops before the grab and stays stopped.
TEST_F(RunCommand, PausesPlayback)
{
    OutputWindowWatch output;
    open("counter-25fps-30s.mp4");
    form->show();
    bool refreshDuringGrab = false;
    QObject::connect(fw::grabProgressDialog->progressBar, &QProgressBar::valueChanged,
                     [&] { refreshDuringGrab = refreshDuringGrab || form->playbackTimer->isActive(); });
    // Has to be queued before Play is clicked: that click blocks until the play is over, so Run
    // can only be pressed from a timer firing inside it.
    QTimer::singleShot(300, [&] { click(form->runButton); });
    click(form->playButton);  // returns once the play has ended

    EXPECT_EQ(output.shown, 1);
    EXPECT_FALSE(refreshDuringGrab);
    EXPECT_TRUE(form->clip.playStopped);
    EXPECT_TRUE(form->playButton->isEnabled());
    EXPECT_FALSE(form->pauseButton->isEnabled());
    EXPECT_FALSE(form->playbackTimer->isActive());
}

// Cancel by the button or by the Escape key while the grab runs.
TEST_F(RunCommand, CancellingTheGrabReturnsToTheMainWindow)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Cancel button");
        OutputWindowWatch output;
        open("counter-25fps-30s.mp4");
        form->show();
        bool cancelled = false;
        // The handle is kept so that the handler can be removed at the end of each pass. It
        // captures locals of the loop body by reference, and the progress bar outlives them into
        // the second pass.
        const auto connection = QObject::connect(fw::grabProgressDialog->progressBar, &QProgressBar::valueChanged, [&](int value) {
            // Waits for a value of 20 so that some images are already read when the cancel comes.
            // The flag keeps later progress changes from cancelling a second time.
            if (value < 20 || cancelled)
                return;
            cancelled = true;
            if (byKey)
                QTest::keyClick(fw::grabProgressDialog, Qt::Key_Escape);
            else
                QTest::mouseClick(fw::grabProgressDialog->cancelButton, Qt::LeftButton);
            // The window stays until the grab has wound up.
            EXPECT_TRUE(fw::grabProgressDialog->isVisible());
        });

        click(form->runButton);
        QObject::disconnect(connection);

        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(fw::grabProgressDialog->isVisible());
        EXPECT_EQ(fw::grabProgressDialog->result(), QDialog::Rejected);
        EXPECT_EQ(output.shown, 0);
        EXPECT_TRUE(form->frameList.grabCancelled);
        // Stopped early; what was read stays marked.
        EXPECT_LT(form->frameList.count(), 10);
        // The ceiling is the index of the last record read, one less than the count, even when the
        // grab ends early.
        EXPECT_EQ(form->frameList.listCeilingIndex, form->frameList.count() - 1);
    }
}

TEST_F(RunCommand, EachShowingOfTheGrabbingWindowGrabsOnce)
{
    open("counter-25fps-10s.mp4");
    int grabs = 0;
    QObject::connect(fw::grabProgressDialog->progressBar, &QProgressBar::valueChanged, [&](int value) {
        // The comparison adds 1 for a value of 0 and nothing otherwise. Two showings must
        // therefore give exactly 2; a grab started twice in one showing would give more.
        grabs += value == 0;  // the first frame of a grab
    });
    for (int showing = 1; showing <= 2; ++showing) {
        // Emptied before each showing, so the count of 10 comes from that showing alone.
        form->frameList.clear();
        EXPECT_EQ(fw::grabProgressDialog->exec(), QDialog::Accepted);
        // One image a second at 0 to 9 s: the clip's frames are 0 to 249, so there is none at 10
        // s.
        EXPECT_EQ(form->frameList.count(), 10);
        EXPECT_EQ(form->frameList.shownFrameCount, 10);
    }
    EXPECT_EQ(grabs, 2);
    EXPECT_EQ(fw::grabProgressDialog->windowTitle(), QStringLiteral("Please waiting..."));
    EXPECT_EQ(fw::grabProgressDialog->size(), QSize(371, 79));
    EXPECT_EQ(fw::grabProgressDialog->cancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(fw::grabProgressDialog->doneButton->isVisible());
}

} // namespace
