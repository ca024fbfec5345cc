// The timeline: the seek bar, the two range markers with the strip between
// them, Set Start and Set End, and the six hh/mm/ss edits of the range.
#include "app/windows/MainWindow.h"

#include "app/core/Rounding.h"
#include "app/core/TimeText.h"
#include "ui/Skin.h"
#include "ui/TimelineArt.h"

#include <QMouseEvent>

#include <algorithm>

namespace fw {
namespace {

// The track: a marker's left edge runs from frame 0 to the last frame.
constexpr int kTrackLeft = 282;
constexpr int kTrackRight = 489;
// Frames are scaled to these 207 pixels in both directions, so the markers and the seek bar agree
// on where a frame lies.
constexpr int kTrackLength = kTrackRight - kTrackLeft;  // 207
// With the bar 219 pixels wide, 6 + 207 leaves the same 6 pixels free on the right.
constexpr int kFillLeft = 6;                            // inside the seek bar

QLineEdit* makeTimeEdit(QWidget* parent, const char* name, int left)
{
    auto* edit = new QLineEdit(QStringLiteral("00"), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(2);
    edit->setAlignment(Qt::AlignCenter);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setGeometry(left, 448, 21, 20);
    edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; font-size: 12px; }"));
    return edit;
}

void addColon(QWidget* parent, int left)
{
    auto* colon = new QLabel(QStringLiteral(":"), parent);
    colon->setGeometry(left, 448, 4, 20);
    colon->setAlignment(Qt::AlignCenter);
}

} // namespace

void MainWindow::buildTimeline()
{
    const qreal ratio = devicePixelRatioF();
    seekBarBackground = ui::skin::seekBarBackground(ratio);
    seekBarFill = ui::skin::seekBarFill(ratio);
    // The bar is composed in this buffer: paintSeekBar copies the plain background into it and
    // draws the fill on top.
    seekBarBuffer_ = seekBarBackground;

    seekBar = new ui::SkinImage(this);
    seekBar->setObjectName(QStringLiteral("seekBar"));
    seekBar->setGeometry(kTrackLeft, 431, 219, 15);
    seekBar->setCursor(Qt::PointingHandCursor);
    connect(seekBar, &ui::SkinImage::mousePressed, this,
            [this](QMouseEvent* event) { onSeekBarPressed(int(event->position().x())); });

    rangeStrip = new ui::SkinImage(this);
    rangeStrip->setObjectName(QStringLiteral("rangeStrip"));
    rangeStrip->stretch = true;
    rangeStrip->setPicture(ui::skin::rangeStrip(ratio));
    rangeStrip->setGeometry(kTrackLeft + 11, 419, kTrackLength, 4);
    // The strip stays hidden until openClip has a clip to show a range for.
    rangeStrip->hide();

    // The panel and image pointers come in by reference because the lambda fills the window's own
    // members, which the drag code later compares with the watched object.
    auto makeMarker = [&](ui::MouseControl*& panel, ui::SkinImage*& image, const char* name, int left, bool start) {
        panel = new ui::MouseControl(this);
        panel->setObjectName(QLatin1String(name));
        panel->setGeometry(left, 412, 11, 18);
        panel->setCursor(Qt::SizeHorCursor);
        image = new ui::SkinImage(panel);
        image->setPicture(ui::skin::rangeMarker(start, ratio));
        image->setGeometry(0, 0, 11, 18);
        // The panel takes the presses, as the marker's window does.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QString hint = start ? QStringLiteral("Start") : QStringLiteral("End");
        image->setToolTip(hint);
        panel->setToolTip(hint);
    };
    makeMarker(startMarker, startMarkerImage, "startMarker", kTrackLeft, true);
    makeMarker(endMarker, endMarkerImage, "endMarker", kTrackRight, false);

    auto makeSetButton = [&](const char* name, int left, const char* caption, const char* hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setToolTip(QLatin1String(hint));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { font-size: 11px; font-weight: bold; color: #1f2f44; padding: 0px;"
            " border: 1px solid #9dacbe; border-radius: 3px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde4ec); }"
            "QToolButton:hover { border-color: #1f7ae0; }"
            "QToolButton:pressed { background: #cfd9e5; }"));
        // As wide as its caption needs (at least the drawn 29 pixels), so the caption is never cut.
        button->ensurePolished();
        // Polishing has applied the style sheet, so the metrics are those of the bold 11px font. A
        // caption 25 pixels wide gives 33; one of 20 stays at the minimum of 29.
        const int width = std::max(29, button->fontMetrics().horizontalAdvance(button->text()) + 8);
        button->setGeometry(left, 448, width, 20);
        return button;
    };
    setStartButton = makeSetButton("setStartButton", kTrackLeft, "Start", "Set Start");
    setEndButton = makeSetButton("setEndButton", 400, "End", "Set End");

    // The start edits follow a wider Start button into the gap before End.
    const int shift = std::clamp(setStartButton->width() - 29, 0, 12);
    // A Start button 33 pixels wide shifts these edits and their colons by 4. At the largest shift
    // of 12 the seconds edit spans 375 to 396, still clear of the End button at 400.
    startHoursEdit = makeTimeEdit(this, "startHoursEdit", 313 + shift);
    startMinutesEdit = makeTimeEdit(this, "startMinutesEdit", 338 + shift);
    startSecondsEdit = makeTimeEdit(this, "startSecondsEdit", 363 + shift);
    endHoursEdit = makeTimeEdit(this, "endHoursEdit", 431);
    endMinutesEdit = makeTimeEdit(this, "endMinutesEdit", 456);
    endSecondsEdit = makeTimeEdit(this, "endSecondsEdit", 481);
    for (int left : {334 + shift, 359 + shift, 452, 477})
        addColon(this, left);

    connect(setStartButton, &QToolButton::clicked, this, &MainWindow::onSetStartClicked);
    connect(setEndButton, &QToolButton::clicked, this, &MainWindow::onSetEndClicked);
    // textChanged also fires when the program sets the text, which is why code that fills these
    // edits has to raise clip.editsMuted first.
    for (QLineEdit* edit : startEdits())
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { onStartEditChanged(edit); });
    for (QLineEdit* edit : endEdits())
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { onEndEditChanged(edit); });
}

// The frame's share of the track, rounded to a pixel, plus the track's left edge. Frame 400 of
// 1000 gives 400 * 0.207 = 82.8, so 83 and a left edge of 365. It divides by totalFrames, so
// callers check for a loaded clip first.
int MainWindow::markerLeft(int64_t frame) const
{
    return int(roundHalfEven(double(frame) * (double(kTrackLength) / double(clip.totalFrames)))) + kTrackLeft;
}

void MainWindow::updateRangeStrip()
{
    // The strip starts at the start marker's right edge, 11 pixels in, and ends level with the end
    // marker's right edge. It must be refitted after each marker move.
    rangeStrip->setGeometry(startMarker->x() + 11, rangeStrip->y(), endMarker->x() - startMarker->x(), rangeStrip->height());
}

void MainWindow::updateRangeSummary()
{
    clip.updateRangeSummary();
    workAreaLabel->setText(QString::fromStdString(clip.workText()));
    totalLabel->setText(QString::fromStdString(clip.totalText()));
}

void MainWindow::showTimeInEdits(const std::array<QLineEdit*, 3>& triple, int64_t us)
{
    // The flag is put back as it was found rather than cleared, so a caller that has muted a
    // longer run of changes stays muted.
    const bool muted = clip.editsMuted;
    clip.editsMuted = true;
    const TimeFields fields = timeFields(us);
    triple[0]->setText(QString::fromStdString(fields.hours));
    triple[1]->setText(QString::fromStdString(fields.minutes));
    triple[2]->setText(QString::fromStdString(fields.seconds));
    clip.editsMuted = muted;
}

void MainWindow::paintSeekBar()
{
    if (!clip.loaded())
        return;
    // Starting from the plain background wipes the last fill, which may have been longer than the
    // new one.
    seekBarBuffer_ = seekBarBackground;
    const int64_t p = roundHalfEven(double(clip.frameIndex) * (double(kTrackLength) / double(clip.totalFrames)));
    if (p >= 0) {
        QPainter painter(&seekBarBuffer_);
        // The fill is laid side by side one pixel apart, and the end is included: frame 400 of
        // 1000 draws 84 copies, from x 6 to 89. The bar's width bounds the loop.
        const int last = int(std::min<int64_t>(p, seekBar->width()));
        for (int k = 0; k <= last; ++k)
            painter.drawImage(QPoint(kFillLeft + k, 0), seekBarFill);
    }
    seekBar->setPicture(seekBarBuffer_);
    seekBar->repaint();
}

void MainWindow::onSeekBarPressed(int x)
{
    if (!clip.loaded() || x - kFillLeft < 0)
        return;
    // The reverse of the scaling in paintSeekBar: in a clip of 1000 frames, a press at x 106 is
    // 100 pixels along, and 100 / 0.207 gives frame 483.
    clip.frameIndex = roundHalfEven(double(x - kFillLeft) / (double(kTrackLength) / double(clip.totalFrames)));
    const int64_t t = clip.timeOfFrame(clip.frameIndex);
    // The bar and the start edits follow only when the seek succeeds. The range itself is not
    // changed by a press here.
    if (video.seekTo(t)) {
        paintSeekBar();
        showTimeInEdits(startEdits(), t);
    }
}

bool MainWindow::seekWithHourglass(int64_t us)
{
    setBusy(true);
    const bool shown = video.seekTo(us);
    setBusy(false);
    return shown;
}

// Follows a marker drag from press to release. It returns false in every case, so the marker still
// gets its mouse events.
bool MainWindow::hookEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (watched != startMarker && watched != endMarker)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global coordinates are needed because the marker moves under the pointer, which would shift
    // its local ones during the drag.
    const int x = int(mouse->globalPosition().x());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        dragLastX_ = x;
        dragActive_ = true;
    }
    if (!clip.loaded())
        return false;
    clip.editsMuted = true;
    // While a clip plays, playButton is off and the markers stay where they are.
    const bool movable = playButton->isEnabled();
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && dragActive_) {
        // The drag ends even when the marker may not move, so a later mouse move without a press
        // does not carry it along.
        dragActive_ = false;
        if (movable)
            dropMarker(static_cast<QWidget*>(watched));
    } else if (type == QEvent::MouseMove && dragActive_ && movable) {
        if (watched == startMarker) {
            int left = startMarker->x() + x - dragLastX_;
            // The start marker stays between the track's left edge and one pixel before the end
            // marker; the end marker mirrors this below. The two can therefore never meet or
            // cross: with the end at 300, the start stops at 299.
            if (left < kTrackLeft)
                left = kTrackLeft;
            if (left >= endMarker->x())
                left = endMarker->x() - 1;
            startMarker->move(left, startMarker->y());
        } else {
            int left = endMarker->x() + x - dragLastX_;
            if (left > kTrackRight)
                left = kTrackRight;
            if (startMarker->x() >= left)
                left = startMarker->x() + 1;
            endMarker->move(left, endMarker->y());
        }
        // Each move is measured from the one before, so the last position has to advance with
        // every step.
        dragLastX_ = x;
        updateRangeStrip();
    }
    clip.editsMuted = false;
    return false;
}

namespace {

// The range end a marker stands for: inside the clip, never 0 or its full
// duration.
int64_t markerTime(const ClipState& clip, int64_t frame)
{
    int64_t t = clip.timeOfFrame(frame);
    if (t >= clip.durationUs)
        t = clip.durationUs - 1;
    // The lower bound is applied last, so the result is at least 1 whatever the duration.
    if (t <= 0)
        t = 1;
    return t;
}

int64_t markerFrame(int left, int64_t totalFrames)
{
    // The inverse of markerLeft, but only to the nearest pixel: in a clip of 1000 frames a pixel
    // covers nearly 5 frames, so frame 400 goes to left edge 365 and comes back as 401.
    return roundHalfEven(double(left - kTrackLeft) / (double(kTrackLength) / double(totalFrames)));
}

} // namespace

// A dropped marker sets its end of the range to the frame under it and shows that frame.
void MainWindow::dropMarker(const QWidget* marker)
{
    const bool start = marker == startMarker;
    // The frame comes from where the marker stands, so the clamping done during the drag carries
    // over into the range.
    clip.frameIndex = markerFrame(marker->x(), clip.totalFrames);
    const int64_t t = markerTime(clip, clip.frameIndex);
    (start ? clip.rangeStartUs : clip.rangeEndUs) = t;
    seekWithHourglass(t);
    paintSeekBar();
    showTimeInEdits(start ? startEdits() : endEdits(), t);
    updateRangeSummary();
}

void MainWindow::onSetStartClicked()
{
    if (!clip.loaded())
        return;
    const int64_t p = video.currentPositionUs();
    // The start must lie strictly before the end, or the range would be empty. A position that
    // breaks this leaves the range and the markers alone.
    if (!(p < clip.rangeEndUs && p >= 0))
        return;
    clip.rangeStartUs = p;
    clip.frameIndex = clip.frameOfTime(p);
    startMarker->move(markerLeft(clip.frameIndex), startMarker->y());
    updateRangeStrip();
    updateRangeSummary();
    paintSeekBar();
}

void MainWindow::onSetEndClicked()
{
    if (!clip.loaded())
        return;
    const int64_t p = video.currentPositionUs();
    // Strictly after the start, for the same reason as in onSetStartClicked.
    if (!(p > 0 && clip.rangeStartUs < p))
        return;
    clip.rangeEndUs = p;
    clip.frameIndex = clip.frameOfTime(p);
    endMarker->move(markerLeft(clip.frameIndex), endMarker->y());
    updateRangeStrip();
    updateRangeSummary();
    paintSeekBar();
    showTimeInEdits(endEdits(), p);
}

void MainWindow::onStartEditChanged(QLineEdit* edit) { rangeEditChange(startEdits(), edit, false); }

void MainWindow::onEndEditChanged(QLineEdit* edit) { rangeEditChange(endEdits(), edit, true); }

void MainWindow::rangeEditChange(const std::array<QLineEdit*, 3>& triple, QLineEdit* changed, bool end)
{
    // A lone digit is taken as half typed: entering 45 acts at the second character. Changes the
    // program makes under the mute stop here too.
    if (!clip.loaded() || clip.editsMuted || changed->text().size() <= 1)
        return;
    auto typed = [&triple] {
        const int64_t s = int64_t(triple[0]->text().toInt()) * 3600 + int64_t(triple[1]->text().toInt()) * 60
                          + int64_t(triple[2]->text().toInt());
        // 00:01:30 becomes 90 seconds, so 90,000,000 microseconds. An edit that is empty or not a
        // number counts as 0.
        return s * 1000000;
    };
    int64_t t = typed();
    TVideoStreamInfo stream;
    decoder.GetVideoStreamInfo(stream);
    // A stream that does not give its duration is bounded by the file's.
    const int64_t limit = stream.durationUs > 0 ? stream.durationUs : clip.durationUs;
    // Only the edit just changed falls back to 00. With a limit of 90 seconds, typing 45 into the
    // seconds of 00:01:00 makes 105 seconds, so the seconds return to 00 and the time is 60
    // seconds. The mute keeps this write from calling the method again.
    if (t >= limit) {
        clip.editsMuted = true;
        changed->setText(QStringLiteral("00"));
        clip.editsMuted = false;
        t = typed();
    }
    // A time on the wrong side of the other end leaves the range, the picture and the marker as
    // they are; the typed text stays in the edits.
    if (end ? !(clip.rangeStartUs < t) : !(t < clip.rangeEndUs))
        return;
    (end ? clip.rangeEndUs : clip.rangeStartUs) = t;
    seekWithHourglass(t);
    clip.frameIndex = clip.frameOfTime(t);
    paintSeekBar();
    ui::MouseControl* marker = end ? endMarker : startMarker;
    // The marker is moved by the program here, so dropMarker does not run and the typed time is
    // kept, not rounded to the marker's pixel.
    marker->move(markerLeft(clip.frameIndex), marker->y());
    updateRangeStrip();
    updateRangeSummary();
}

} // namespace fw
