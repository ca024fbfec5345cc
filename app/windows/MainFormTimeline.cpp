// The timeline: the seek bar, the two range markers with the strip between
// them, Set Start and Set End, and the six hh/mm/ss edits of the range.
#include "app/windows/MainForm.h"

#include "app/core/Rounding.h"
#include "app/core/TimeText.h"
#include "ui/Skin.h"
#include "ui/TimelineArt.h"

#include <QMouseEvent>

namespace fw {
namespace {

// The track: a marker's left edge runs from frame 0 to the last frame.
constexpr int kTrackLeft = 282;
// The left edge of the end marker when it stands for the last frame.
constexpr int kTrackRight = 489;
// These 207 pixels stand for the whole clip, so in a clip of 2070 frames one pixel is worth 10
// frames.
constexpr int kTrackLength = kTrackRight - kTrackLeft;  // 207
// The bar is 219 pixels wide: the 207 of the track and 6 on either side, which puts the fill under
// the middle of an 11 pixel marker.
constexpr int kFillLeft = 6;                            // inside the seek bar

QLineEdit* makeTimeEdit(QWidget* parent, const char* name, int left)
{
    auto* edit = new QLineEdit(QStringLiteral("00"), parent);
    edit->setObjectName(QLatin1String(name));
    // Two characters are a complete field. rangeEditChange ignores anything shorter, so a
    // half-typed number does not seek.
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
    // Four pixels fill the gap between two edits exactly: the edit at 313 is 21 wide and ends at
    // 334, and the next starts at 338.
    colon->setGeometry(left, 448, 4, 20);
    colon->setAlignment(Qt::AlignCenter);
}

} // namespace

void TForm1::buildTimeline()
{
    const qreal ratio = devicePixelRatioF();
    Image1 = ui::skin::seekBarBackground(ratio);
    Image2 = ui::skin::seekBarFill(ratio);
    seekBarBuffer_ = Image1;

    PaintBox1 = new ui::TVekImage(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(kTrackLeft, 431, 219, 15);
    PaintBox1->setCursor(Qt::PointingHandCursor);
    connect(PaintBox1, &ui::TVekImage::OnMouseDown, this,
            [this](QMouseEvent* event) { PaintBox1MouseDown(int(event->position().x())); });

    work_image = new ui::TVekImage(this);
    work_image->setObjectName(QStringLiteral("work_image"));
    work_image->Stretch = true;
    work_image->setPicture(ui::skin::rangeStrip(ratio));
    work_image->setGeometry(kTrackLeft + 11, 419, kTrackLength, 4);
    // There is no range to show until openClip has loaded a clip and shows the strip.
    work_image->hide();

    // The panel and image arrive as references to the members, so the lambda fills Panel1 and
    // Image3, or Panel2 and Image4, directly.
    auto makeMarker = [&](ui::TMouseControl*& panel, ui::TVekImage*& image, const char* name, int left, bool start) {
        panel = new ui::TMouseControl(this);
        panel->setObjectName(QLatin1String(name));
        panel->setGeometry(left, 412, 11, 18);
        panel->setCursor(Qt::SizeHorCursor);
        image = new ui::TVekImage(panel);
        image->setPicture(ui::skin::rangeMarker(start, ratio));
        image->setGeometry(0, 0, 11, 18);
        // The panel takes the presses, as the marker's window does.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QString hint = start ? QStringLiteral("Start") : QStringLiteral("End");
        image->setToolTip(hint);
        panel->setToolTip(hint);
    };
    makeMarker(Panel1, Image3, "Panel1", kTrackLeft, true);
    makeMarker(Panel2, Image4, "Panel2", kTrackRight, false);

    auto makeSetButton = [&](const char* name, int left, const char* caption, const char* hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setToolTip(QLatin1String(hint));
        button->setGeometry(left, 448, 29, 20);
        // Without focus, a click on Set Start or Set End leaves the keyboard where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { font-size: 11px; font-weight: bold; color: #1f2f44; padding: 0px;"
            " border: 1px solid #9dacbe; border-radius: 3px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde4ec); }"
            "QToolButton:hover { border-color: #1f7ae0; }"
            "QToolButton:pressed { background: #cfd9e5; }"));
        return button;
    };
    SpeedButton1 = makeSetButton("SpeedButton1", kTrackLeft, "Start", "Set Start");
    SpeedButton2 = makeSetButton("SpeedButton2", 400, "End", "Set End");

    SH_EDIT = makeTimeEdit(this, "SH_EDIT", 313);
    SM_EDIT = makeTimeEdit(this, "SM_EDIT", 338);
    SS_EDIT = makeTimeEdit(this, "SS_EDIT", 363);
    EH_EDIT = makeTimeEdit(this, "EH_EDIT", 431);
    EM_EDIT = makeTimeEdit(this, "EM_EDIT", 456);
    ES_EDIT = makeTimeEdit(this, "ES_EDIT", 481);
    for (int left : {334, 359, 452, 477})
        addColon(this, left);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    // textChanged also fires when the program sets the text, unlike textEdited. Code that fills
    // these edits therefore has to raise editsMuted first. The edits must exist by now, since
    // startEdits and endEdits read the member pointers.
    for (QLineEdit* edit : startEdits())
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { startEditChange(edit); });
    for (QLineEdit* edit : endEdits())
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { endEditChange(edit); });
}

// Scales a frame to the track: frame 250 of 1000 is 51.75 pixels, rounded to 52, which gives a
// left edge of 334. It divides by the frame count, so callers first check that a clip is loaded.
int TForm1::markerLeft(int64_t frame) const
{
    return int(roundHalfEven(double(frame) * (double(kTrackLength) / double(clip.totalFrames)))) + kTrackLeft;
}

void TForm1::updateRangeStrip()
{
    // The strip starts at the right edge of the start marker, 11 pixels in, and ends at the right
    // edge of the end marker. Call this after any marker has moved.
    work_image->setGeometry(Panel1->x() + 11, work_image->y(), Panel2->x() - Panel1->x(), work_image->height());
}

void TForm1::updateRangeSummary()
{
    // The clip's figures are brought up to date first, as both texts are then taken from the clip.
    clip.updateRangeSummary();
    work_info->setText(QString::fromStdString(clip.workText()));
    total_info->setText(QString::fromStdString(clip.totalText()));
}

void TForm1::showTimeInEdits(const std::array<QLineEdit*, 3>& triple, int64_t us)
{
    // The earlier state is put back rather than simply cleared, so a caller that muted the edits
    // itself, such as showPosition, stays muted after this returns.
    const bool muted = clip.editsMuted;
    clip.editsMuted = true;
    const TimeFields fields = timeFields(us);
    triple[0]->setText(QString::fromStdString(fields.hours));
    triple[1]->setText(QString::fromStdString(fields.minutes));
    triple[2]->setText(QString::fromStdString(fields.seconds));
    clip.editsMuted = muted;
}

void TForm1::PaintBox1Paint()
{
    if (!clip.loaded())
        return;
    // Each paint starts from the plain background, so the fill can become shorter after a step
    // back.
    seekBarBuffer_ = Image1;
    const int64_t p = roundHalfEven(double(clip.frameIndex) * (double(kTrackLength) / double(clip.totalFrames)));
    if (p >= 0) {
        QPainter painter(&seekBarBuffer_);
        // The width of the bar limits the loop if the frame index lies beyond the last frame. The
        // loop includes its end, so frame 0 still draws one column.
        const int last = int(std::min<int64_t>(p, PaintBox1->width()));
        for (int k = 0; k <= last; ++k)
            painter.drawImage(QPoint(kFillLeft + k, 0), Image2);
    }
    PaintBox1->setPicture(seekBarBuffer_);
    PaintBox1->repaint();
}

void TForm1::PaintBox1MouseDown(int x)
{
    // A click in the 6 pixels before the fill is ignored, as it would give a negative frame.
    if (!clip.loaded() || x - kFillLeft < 0)
        return;
    // The reverse of the scaling in PaintBox1Paint: in a clip of 2070 frames, a click at 75 is 69
    // pixels into the fill and gives frame 690.
    clip.frameIndex = roundHalfEven(double(x - kFillLeft) / (double(kTrackLength) / double(clip.totalFrames)));
    const int64_t t = clip.timeOfFrame(clip.frameIndex);
    // The bar and the start edits follow only when the seek succeeds. The range itself does not
    // change: the edits show the position here.
    if (video.seekTo(t)) {
        PaintBox1Paint();
        showTimeInEdits(startEdits(), t);
    }
}

bool TForm1::seekWithHourglass(int64_t us)
{
    setBusy(true);
    const bool shown = video.seekTo(us);
    setBusy(false);
    return shown;
}

// Drags the range markers from the mouse events of their panels. It returns false throughout, so
// the panels still receive these events.
bool TForm1::hookEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (watched != Panel1 && watched != Panel2)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The screen position is used because the panel moves under the pointer during a drag, which
    // would shift positions measured inside it.
    const int x = int(mouse->globalPosition().x());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        dragLastX_ = x;
        dragActive_ = true;
    }
    if (!clip.loaded())
        return false;
    // No path leaves the function between here and the line that clears the flag, otherwise typing
    // in the time edits would stay without effect.
    clip.editsMuted = true;
    // Play is disabled during playback, so the markers stay put then. A release still ends the
    // drag, but the range is not changed.
    const bool movable = PLAY_BUTTON->isEnabled();
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && dragActive_) {
        dragActive_ = false;
        if (movable)
            dropMarker(static_cast<QWidget*>(watched));
    } else if (type == QEvent::MouseMove && dragActive_ && movable) {
        if (watched == Panel1) {
            // Moves by the distance since the last event. The start marker stops at the track's
            // left end and at least one pixel before the end marker, so the two never share a
            // position.
            int left = Panel1->x() + x - dragLastX_;
            if (left < kTrackLeft)
                left = kTrackLeft;
            if (left >= Panel2->x())
                left = Panel2->x() - 1;
            Panel1->move(left, Panel1->y());
        } else {
            int left = Panel2->x() + x - dragLastX_;
            if (left > kTrackRight)
                left = kTrackRight;
            // The mirror of the start marker's limit: at least one pixel to the right of it.
            if (Panel1->x() >= left)
                left = Panel1->x() + 1;
            Panel2->move(left, Panel2->y());
        }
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
    // The upper limit comes first and the lower one last, so the result is at least 1 even for a
    // tiny duration. With a duration of 10000000, the last frame gives at most 9999999 and frame 0
    // gives 1.
    if (t >= clip.durationUs)
        t = clip.durationUs - 1;
    if (t <= 0)
        t = 1;
    return t;
}

// The reverse of markerLeft, but only to the nearest pixel: in a clip of 1000 frames, frame 250
// puts the marker at 334, and 334 reads back as frame 251.
int64_t markerFrame(int left, int64_t totalFrames)
{
    return roundHalfEven(double(left - kTrackLeft) / (double(kTrackLength) / double(totalFrames)));
}

} // namespace

// A dropped marker sets its end of the range to the frame under it and shows that frame.
void TForm1::dropMarker(const QWidget* marker)
{
    const bool start = marker == Panel1;
    clip.frameIndex = markerFrame(marker->x(), clip.totalFrames);
    const int64_t t = markerTime(clip, clip.frameIndex);
    (start ? clip.rangeStartUs : clip.rangeEndUs) = t;
    // The result is not used: the range end set above stands whether or not the seek shows a
    // picture.
    seekWithHourglass(t);
    PaintBox1Paint();
    showTimeInEdits(start ? startEdits() : endEdits(), t);
    updateRangeSummary();
}

void TForm1::SpeedButton1Click()
{
    if (!clip.loaded())
        return;
    const int64_t p = video.currentPositionUs();
    // The new start must lie strictly before the range end, which keeps the range from becoming
    // empty. Otherwise the click changes nothing.
    if (!(p < clip.rangeEndUs && p >= 0))
        return;
    clip.rangeStartUs = p;
    // markerLeft and PaintBox1Paint both work from the frame index, so it is set before them. No
    // seek is needed, as the position is the decoder's own.
    clip.frameIndex = clip.frameOfTime(p);
    Panel1->move(markerLeft(clip.frameIndex), Panel1->y());
    updateRangeStrip();
    updateRangeSummary();
    PaintBox1Paint();
}

void TForm1::SpeedButton2Click()
{
    if (!clip.loaded())
        return;
    const int64_t p = video.currentPositionUs();
    // The new end must lie strictly after the range start and above 0; otherwise the old end
    // stays.
    if (!(p > 0 && clip.rangeStartUs < p))
        return;
    clip.rangeEndUs = p;
    clip.frameIndex = clip.frameOfTime(p);
    Panel2->move(markerLeft(clip.frameIndex), Panel2->y());
    updateRangeStrip();
    updateRangeSummary();
    PaintBox1Paint();
    showTimeInEdits(endEdits(), p);
}

void TForm1::startEditChange(QLineEdit* edit) { rangeEditChange(startEdits(), edit, false); }

void TForm1::endEditChange(QLineEdit* edit) { rangeEditChange(endEdits(), edit, true); }

void TForm1::rangeEditChange(const std::array<QLineEdit*, 3>& triple, QLineEdit* changed, bool end)
{
    // Leaves without effect when the program itself is filling the edits, or when the field holds
    // fewer than two characters and is still being typed.
    if (!clip.loaded() || clip.editsMuted || changed->text().size() <= 1)
        return;
    // Reads the three fields as one time in microseconds. Text that is not a number counts as 0,
    // and minutes or seconds above 59 are simply added: 00:75:00 is 4500 seconds.
    auto typed = [&triple] {
        const int64_t s = int64_t(triple[0]->text().toInt()) * 3600 + int64_t(triple[1]->text().toInt()) * 60
                          + int64_t(triple[2]->text().toInt());
        return s * 1000000;
    };
    int64_t t = typed();
    TVideoStreamInfo stream;
    FAVProbe.GetVideoStreamInfo(stream);
    // A stream that does not give its duration is bounded by the file's.
    const int64_t limit = stream.durationUs > 0 ? stream.durationUs : clip.durationUs;
    // Only the field just changed goes back to 00. With a limit of 90 seconds, typing 02 into the
    // minutes of 00:00:10 gives 130 seconds, so the minutes are reset and 10 seconds remain.
    // Muting keeps this setText from entering the function again.
    if (t >= limit) {
        clip.editsMuted = true;
        changed->setText(QStringLiteral("00"));
        clip.editsMuted = false;
        t = typed();
    }
    // The start has to stay strictly before the end. A time that breaks this leaves the range, the
    // marker and the picture alone, while the typed text remains in the edits.
    if (end ? !(clip.rangeStartUs < t) : !(t < clip.rangeEndUs))
        return;
    (end ? clip.rangeEndUs : clip.rangeStartUs) = t;
    seekWithHourglass(t);
    // The time goes through its frame to a pixel, so the marker stands at the nearest pixel while
    // the range keeps the exact time typed.
    clip.frameIndex = clip.frameOfTime(t);
    PaintBox1Paint();
    ui::TMouseControl* marker = end ? Panel2 : Panel1;
    marker->move(markerLeft(clip.frameIndex), marker->y());
    updateRangeStrip();
    updateRangeSummary();
}

} // namespace fw
