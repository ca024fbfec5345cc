// Playback and stepping: Play, Pause, Stop, Previous, Next, the refresh
// timer, the preview click, and Space and Escape seen before any control.
#include "app/windows/MainForm.h"

#include "app/core/MessagePump.h"

#include <QKeyEvent>

namespace fw {
namespace {

// Milliseconds the play loop waits after each frame. With decoding time on top, playback shows at
// most about 33 frames a second.
constexpr int kFrameWaitMs = 30;
// Microseconds, so Previous goes back 0.8 seconds rather than one frame.
constexpr int64_t kStepBackUs = 800000;

} // namespace

void TForm1::connectClipHandlers()
{
    connect(OPEN_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::OPEN_BUTTONClick);
    connect(PLAY_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::PLAY_BUTTONClick);
    connect(PAUSE_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::PAUSE_BUTTONClick);
    connect(STOP_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::STOP_BUTTONClick);
    connect(PREV_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::PREV_BUTTONClick);
    connect(NEXT_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::NEXT_BUTTONClick);
    connect(CAP_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::CAP_BUTTONClick);
    connect(display, &ui::TVekImage::OnClick, this, &TForm1::displayClick);
    // The timer is created stopped. PLAY_BUTTONClick starts it, and from then on it refreshes the
    // position five times a second.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

// Shows a position without seeking. The start edits follow the current position here while
// rangeStartUs keeps its value, so they must be muted or each refresh would move the range start.
void TForm1::showPosition(int64_t us)
{
    clip.editsMuted = true;
    showTimeInEdits(startEdits(), us);
    showTimeInEdits(endEdits(), clip.rangeEndUs);
    clip.frameIndex = clip.frameOfTime(us);
    clip.editsMuted = false;
    PaintBox1Paint();
}

void TForm1::PLAY_BUTTONClick()
{
    Timer1->start();
    clip.playStopped = false;
    setTransport(false, true, true);
    // The loop runs inside the click handler. Pause, Stop and the refresh timer get their turn
    // only while waitPumping handles messages, and they end the loop through playStopped.
    while (!clip.playStopped) {
        if (video.currentPositionUs() >= clip.rangeEndUs)
            break;
        if (!video.showNextFrame())
            break;
        waitPumping(kFrameWaitMs);
    }
    // Reached at the range end, when no further frame comes, and after Pause or Stop. The Stop
    // button is left as it is, so after a pause it can still return to the range start.
    Timer1->stop();
    clip.playStopped = true;
    PLAY_BUTTON->setEnabled(true);
    PAUSE_BUTTON->setEnabled(false);
}

void TForm1::PAUSE_BUTTONClick()
{
    // The flag is enough: the play loop sees it after its wait and sets the buttons on its way
    // out.
    clip.playStopped = true;
    Timer1->stop();
}

void TForm1::STOP_BUTTONClick()
{
    // Set before the seek, because this may run inside the play loop's wait. The loop then ends
    // without showing another frame over the one at the range start.
    clip.playStopped = true;
    Timer1->stop();
    video.seekTo(clip.rangeStartUs);
    clip.frameIndex = clip.frameOfTime(clip.rangeStartUs);
    showTimeInEdits(startEdits(), clip.rangeStartUs);
    PaintBox1Paint();
    setTransport(true, false, false);
}

void TForm1::PREV_BUTTONClick()
{
    const int64_t target = video.currentPositionUs() - kStepBackUs;
    // Within the first 0.8 seconds nothing happens: from 500000 the target would be -300000.
    if (target >= 0 && video.seekTo(target))
        showPosition(target);
}

void TForm1::NEXT_BUTTONClick()
{
    video.showNextFrame();
    const int64_t p = video.currentPositionUs();
    if (p > 0)
        showPosition(p);
}

void TForm1::Timer1Timer()
{
    // A position of zero or below leaves the edits and the seek bar as they are.
    const int64_t p = video.currentPositionUs();
    if (p > 0)
        showPosition(p);
}

void TForm1::displayClick()
{
    if (clip.playStopped)
        PLAY_BUTTONClick();
    else
        PAUSE_BUTTONClick();
}

bool TForm1::keyPreview(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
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
        // Escape is only noted here and still reaches the focused control.
        return false;
    }
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        // The window takes Space for itself: a focused edit or button gets nothing.
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            displayClick();
        return true;
    }
    return false;
}

} // namespace fw
