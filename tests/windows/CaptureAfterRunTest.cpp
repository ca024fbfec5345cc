// Capture, Next and Play after a Run: the grab and the output run move the
// decoder on, and it must be back on the frame the preview shows once the
// main window has the user again. A capture that finds no picture says why.
#include "tests/windows/MainFormFixture.h"

#include "app/windows/GrabProgressDialog.h"
#include "app/windows/OutputWindow.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProgressBar>

namespace {

class CaptureAfterRun : public MainFormTest {
protected:
    // The counter value of the frame saved by Capture (as a PNG).
    int capturedCounter(const char* name)
    {
        const QString file = QString::fromStdString(dir.file(name));
        QFile::remove(file);  // no overwrite question
        fw::test::whenFileDialog(file);
        EXPECT_EQ(messageShownBy([&] { press(form->captureButton); }), QString());
        const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
        if (saved.isNull())
            return -2;
        fw::FrameBitmap picture(saved.width(), saved.height(), 32);
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x)
                picture.setPixel(x, y, saved.pixel(x, y) & 0xFFFFFF);
        return fw::fixtures::counterValue(picture);
    }

    // Runs `action` once `condition` holds, looking from the event loop of
    // whatever runs meanwhile (a modal window, playback).
    static void once(std::function<bool()> condition, std::function<void()> action)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [=] {
            if (!condition())
                return;
            timer->stop();
            timer->deleteLater();
            action();
        });
        timer->start();
    }

    // Run with the output window closed as soon as it shows.
    void runAndCloseOutput()
    {
        shownAtGrab = -1;
        const auto grabbing = QObject::connect(fw::grabProgressDialog->progressBar, &QProgressBar::valueChanged,
                                               [this] {
                                                   if (shownAtGrab < 0)
                                                       shownAtGrab = shownCounter();
                                               });
        once([] { return fw::outputWindow->isVisible(); }, [] { press(fw::outputWindow->closeButton); });
        press(form->runButton);
        QObject::disconnect(grabbing);
        ASSERT_EQ(fw::grabProgressDialog->result(), QDialog::Accepted);
        ASSERT_FALSE(fw::outputWindow->isVisible());
    }

    fw::test::TempDir dir;
    int shownAtGrab = -1;  // what the preview showed when the grab began
};

// The range ends inside the clip (the capture used to save its end frame) and
// at the clip's end (the capture used to fail with an empty reason).
TEST_F(CaptureAfterRun, SavesTheShownFrameAndPlaybackGoesOnFromIt)
{
    const struct { int64_t startUs, endUs; } ranges[] = {{3040000, 5200000}, {2000000, 10000000}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.endUs);
        openClip("counter-25fps-10s.mp4");
        form->clip.rangeStartUs = range.startUs;
        form->clip.rangeEndUs = range.endUs;
        runAndCloseOutput();

        const int shown = shownCounter();
        ASSERT_GE(shown, 0);
        EXPECT_EQ(shown, shownAtGrab);
        EXPECT_EQ(capturedCounter("after-run.png"), shown);

        press(form->nextButton);
        EXPECT_EQ(shownCounter(), shown + 1);
        EXPECT_EQ(capturedCounter("after-next.png"), shown + 1);

        // Play goes on from there: paused after a few frames, it is past the shown one.
        once([&] { return shownCounter() >= shown + 4; }, [&] { press(form->pauseButton); });
        press(form->playButton);  // returns once paused
        EXPECT_GE(shownCounter(), shown + 4);
        EXPECT_EQ(capturedCounter("after-play.png"), shownCounter());
    }
}

TEST_F(CaptureAfterRun, SavesTheShownFrameAfterACancelledGrab)
{
    openClip("counter-25fps-30s.mp4");
    form->clip.rangeStartUs = 4000000;
    form->clip.rangeEndUs = 20000000;
    int shownAtCancel = -1;
    const auto connection = QObject::connect(fw::grabProgressDialog->progressBar, &QProgressBar::valueChanged,
                                             [&](int value) {
                                                 if (value < 40 || shownAtCancel >= 0)
                                                     return;
                                                 shownAtCancel = shownCounter();
                                                 press(fw::grabProgressDialog->cancelButton);
                                             });
    press(form->runButton);
    QObject::disconnect(connection);
    ASSERT_EQ(fw::grabProgressDialog->result(), QDialog::Rejected);

    const int shown = shownCounter();
    EXPECT_GE(shown, 99);
    EXPECT_EQ(shown, shownAtCancel);
    EXPECT_EQ(capturedCounter("after-cancel.png"), shown);
    press(form->nextButton);
    EXPECT_EQ(shownCounter(), shown + 1);
}

// With no picture in the decoder the message names the cause, never an empty one.
TEST_F(CaptureAfterRun, AFailedCaptureSaysWhatFailed)
{
    openClip("counter-25fps-10s.mp4");
    while (form->decoder.DecodeNextFrame()) {
    }
    EXPECT_EQ(messageShownBy([&] { press(form->captureButton); }),
              QStringLiteral("***ReadFrame failed: the end of the video was reached."));

    // A refused file leaves the decoder without one.
    whenModal([](QWidget*) { press(fw::messageBox->okButton); });
    openClip("text.avi");
    const QString text = messageShownBy([&] { press(form->captureButton); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("***ReadFrame failed: "))) << text.toStdString();
    EXPECT_GT(text.size(), QStringLiteral("***ReadFrame failed: ").size() + 3) << text.toStdString();
}

} // namespace
