// Playback and stepping: Play, Pause, Stop, Previous, Next, the refresh
// timer, the preview click, and Space and Escape seen before any control.
#include "app/windows/MainWindow.h"

#include "app/core/MessagePump.h"

#include <QKeyEvent>

namespace fw {
namespace {

// The wait after each frame caps playback at about 33 pictures a second, whatever the clip's own
// rate.
constexpr int kFrameWaitMs = 30;
// Microseconds: Previous goes back 0.8 seconds, not one frame.
constexpr int64_t kStepBackUs = 800000;

} // namespace

void MainWindow::connectClipHandlers()
{
    connect(openButton, &ui::SkinButton::clicked, this, &MainWindow::onOpenClicked);
    connect(playButton, &ui::SkinButton::clicked, this, &MainWindow::onPlayClicked);
    connect(pauseButton, &ui::SkinButton::clicked, this, &MainWindow::onPauseClicked);
    connect(stopButton, &ui::SkinButton::clicked, this, &MainWindow::onStopClicked);
    connect(previousButton, &ui::SkinButton::clicked, this, &MainWindow::onPreviousClicked);
    connect(nextButton, &ui::SkinButton::clicked, this, &MainWindow::onNextClicked);
    connect(captureButton, &ui::SkinButton::clicked, this, &MainWindow::onCaptureClicked);
    connect(previewImage, &ui::SkinImage::clicked, this, &MainWindow::onPreviewClicked);
    playbackTimer = new QTimer(this);
    playbackTimer->setInterval(200);
    connect(playbackTimer, &QTimer::timeout, this, &MainWindow::onPlaybackTick);
}

// The start edits double as the position readout, while the end edits go on showing the range end.
// Muting keeps these writes from changing the range; the flag ends up false whatever it was
// before.
void MainWindow::showPosition(int64_t us)
{
    clip.editsMuted = true;
    showTimeInEdits(startEdits(), us);
    showTimeInEdits(endEdits(), clip.rangeEndUs);
    clip.frameIndex = clip.frameOfTime(us);
    clip.editsMuted = false;
    paintSeekBar();
}

// Playback is a loop inside this handler, which returns only when playing ends. waitPumping lets
// other handlers run between frames, and Pause, Stop or Space end the loop by setting playStopped.
void MainWindow::onPlayClicked()
{
    playbackTimer->start();
    clip.playStopped = false;
    setTransport(false, true, true);
    while (!clip.playStopped) {
        if (video.currentPositionUs() >= clip.rangeEndUs)
            break;
        if (!video.showNextFrame())
            break;
        waitPumping(kFrameWaitMs);
    }
    // This runs after every kind of ending. stopButton is left alone, so after a pause or at the
    // range end Stop can still rewind to the range start.
    playbackTimer->stop();
    clip.playStopped = true;
    playButton->setEnabled(true);
    pauseButton->setEnabled(false);
}

// Only the flag and the timer change here; the loop in onPlayClicked sees the flag after its
// current wait and then switches the buttons.
void MainWindow::onPauseClicked()
{
    clip.playStopped = true;
    playbackTimer->stop();
}

void MainWindow::onStopClicked()
{
    clip.playStopped = true;
    playbackTimer->stop();
    video.seekTo(clip.rangeStartUs);
    clip.frameIndex = clip.frameOfTime(clip.rangeStartUs);
    showTimeInEdits(startEdits(), clip.rangeStartUs);
    paintSeekBar();
    setTransport(true, false, false);
}

void MainWindow::onPreviousClicked()
{
    // From 2,000,000 the target is 1,200,000; from 500,000 it would be -300,000, so nothing moves.
    const int64_t target = video.currentPositionUs() - kStepBackUs;
    if (target >= 0 && video.seekTo(target))
        showPosition(target);
}

void MainWindow::onNextClicked()
{
    video.showNextFrame();
    const int64_t p = video.currentPositionUs();
    if (p > 0)
        showPosition(p);
}

void MainWindow::onPlaybackTick()
{
    const int64_t p = video.currentPositionUs();
    if (p > 0)
        showPosition(p);
}

void MainWindow::onPreviewClicked()
{
    if (clip.playStopped)
        onPlayClicked();
    else
        onPauseClicked();
}

bool MainWindow::keyPreview(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys meant for a dialog or another window pass through untouched.
    if (!widget || widget->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        // Held down, the key repeats as presses and releases: only the last
        // real release lets seeks run to their end again.
        if (type == QEvent::KeyPress)
            clip.seekAbort = true;
        else if (!key->isAutoRepeat())
            clip.seekAbort = false;
        // Escape is only noted here, so the focused control still receives it.
        return false;
    }
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        // The window takes Space for itself: a focused edit or button gets nothing.
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            onPreviewClicked();
        // Repeats and the release are swallowed too; a focused button would otherwise click when
        // Space comes up.
        return true;
    }
    return false;
}

} // namespace fw
