// The output window's upper half: the strip of thumbnails, the buttons that
// trim the selection at either end, and the animated preview.
#include "app/core/DelayText.h"
#include "app/core/FrameStrip.h"
#include "app/windows/RunForm.h"
#include "ui/Skin.h"

#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

namespace fw {

using ui::skin::Glyph;

namespace {

// A 24- or 32-bit frame picture as an image to draw.
QImage imageOf(const FrameBitmap& bitmap)
{
    // Both formats below hold direct colour, so an indexed picture yields a null image, as an
    // empty one does, and drawing that paints nothing.
    if (bitmap.empty() || bitmap.indexed())
        return {};
    const QImage::Format format = bitmap.bitsPerPixel() == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
    // This constructor wraps the pixels without copying them, so the image is valid only while the
    // bitmap lives; the callers here draw it at once and drop it. The stride is passed because Qt
    // would otherwise assume its own row padding.
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.stride(), format);
}

ui::TVekButton* stripButton(QWidget* parent, const char* name, QPoint place, const QString& caption, Glyph glyph,
                            const QString& tip)
{
    auto* button = new ui::TVekButton(parent, name, place, ui::skin::buttonStrip({48, 28}, caption, glyph));
    button->setToolTip(tip);
    return button;
}

}  // namespace

void TRUN_FORM::buildStrip()
{
    Label17 = new QLabel(QStringLiteral("Total 0 frames."), this);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setGeometry(160, 55, 156, 18);
    Label17->setAlignment(Qt::AlignCenter);

    PaintBox3 = new TPaintBox(this);
    PaintBox3->setObjectName(QStringLiteral("PaintBox3"));
    PaintBox3->setGeometry(188, 78, 100, 75);
    // Qt doesn't clear the background of an opaque widget, so the handler has to cover the whole
    // box itself, hence the black fill before the picture.
    PaintBox3->setAttribute(Qt::WA_OpaquePaintEvent);
    PaintBox3->OnPaint = [this](QPainter& p) {
        p.fillRect(PaintBox3->rect(), Qt::black);
        // The index counts records of the whole list, not places in the strip. The test covers -1
        // for no picture and an index past the end of a list that has become shorter.
        if (frames_ && previewShown_ >= 0 && previewShown_ < frames_->count())
            p.drawImage(0, 0, imageOf(frames_->records[size_t(previewShown_)].thumbnail));
    };

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(24, 185, 427, 95);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: #0b121c; border: 1px solid #9fb0c4; }"));
    // Created without a parent because setWidget makes the scroll area its owner.
    PaintBox2 = new TPaintBox;
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(0, 0, 0, kStripHeight);
    PaintBox2->OnPaint = [this](QPainter& p) { paintStrip(p); };
    ScrollBox1->setWidget(PaintBox2);
    // The strip keeps the width refreshStrip gives it, and the scroll range follows from that
    // width.
    ScrollBox1->setWidgetResizable(false);

    const Glyph plus = Glyph::Plus, minus = Glyph::Minus;
    VekButton3 = stripButton(this, "VekButton3", {50, 85}, {}, plus, QStringLiteral("Add one frame at the start"));
    VekButton9 = stripButton(this, "VekButton9", {102, 85}, QStringLiteral("+10"), Glyph::None,
                             QStringLiteral("Add ten frames at the start"));
    VekButton4 = stripButton(this, "VekButton4", {50, 118}, {}, minus, QStringLiteral("Remove one frame at the start"));
    VekButton10 = stripButton(this, "VekButton10", {102, 118}, QStringLiteral("-10"), Glyph::None,
                              QStringLiteral("Remove ten frames at the start"));
    VekButton5 = stripButton(this, "VekButton5", {334, 85}, {}, plus, QStringLiteral("Add one frame at the end"));
    VekButton11 = stripButton(this, "VekButton11", {386, 85}, QStringLiteral("+10"), Glyph::None,
                              QStringLiteral("Add ten frames at the end"));
    VekButton6 = stripButton(this, "VekButton6", {334, 118}, {}, minus, QStringLiteral("Remove one frame at the end"));
    VekButton12 = stripButton(this, "VekButton12", {386, 118}, QStringLiteral("-10"), Glyph::None,
                              QStringLiteral("Remove ten frames at the end"));
    connect(VekButton3, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton3Click);
    connect(VekButton4, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton4Click);
    connect(VekButton5, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton5Click);
    connect(VekButton6, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton6Click);
    connect(VekButton9, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton9Click);
    connect(VekButton10, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton10Click);
    connect(VekButton11, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton11Click);
    connect(VekButton12, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton12Click);

    VekButton7 = new ui::TVekButton(this, "VekButton7", {376, 294}, ui::skin::buttonStrip({32, 24}, {}, Glyph::Play));
    VekButton7->setToolTip(QStringLiteral("Play the preview"));
    VekButton8 = new ui::TVekButton(this, "VekButton8", {411, 294}, ui::skin::buttonStrip({32, 24}, {}, Glyph::Pause));
    VekButton8->setToolTip(QStringLiteral("Pause the preview"));
    connect(VekButton7, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton7Click);
    connect(VekButton8, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton8Click);
    // Must come after both buttons exist, since it uses both pointers.
    setPlaying(false);

    // A starting value; prepareAfterGrab replaces it with one worked out from the delay text.
    Timer2.setInterval(50);
    connect(&Timer2, &QTimer::timeout, this, &TRUN_FORM::Timer2Timer);
}

// Only the timer stops: the play and pause buttons and the picture shown stay as they are.
void TRUN_FORM::stopPreview() { Timer2.stop(); }

void TRUN_FORM::prepareAfterGrab()
{
    // The old index could name a different picture in the new list, so the box stays black until
    // the first tick picks one.
    previewShown_ = -1;
    refreshStrip(false);
    previewIndex = 0;
    Timer2.setInterval(previewIntervalMs(ani_delay->text().toStdString()));
    // Ticks arrive through the event loop, so the first one finds the counters below already
    // reset.
    Timer2.start();
    setPlaying(true);
    CycleTimes->setCurrentIndex(0);
    previewCycles = 0;
    loopSetting = 0;
}

void TRUN_FORM::paintStrip(QPainter& painter)
{
    if (!frames_)
        return;
    // k advances only for records in range, so trimmed ones leave no gap: with records 1 to 3 of 0
    // to 4 in range, they are drawn at 0, 1 and 2 thumbnail widths.
    int k = 0;
    for (const FrameRecord& record : frames_->records)
        if (record.inRange)
            painter.drawImage(kThumbnailWidth * k++, 0, imageOf(record.thumbnail));
}

void TRUN_FORM::refreshStrip(bool toEnd)
{
    const int shown = frames_ ? frames_->shownFrameCount : 0;
    // Resized before the scroll bar is read: in a visible window this updates the bar's range, so
    // maximum() below matches the new width.
    PaintBox2->resize(kThumbnailWidth * shown, kStripHeight);
    Label17->setText(QStringLiteral("Total %1 frames.").arg(shown));
    PaintBox2->update();
    QScrollBar* bar = ScrollBox1->horizontalScrollBar();
    bar->setValue(toEnd ? bar->maximum() : 0);
    // Any refresh sends the preview back to the beginning, as the selection it was walking through
    // may have changed.
    previewIndex = 0;
}

void TRUN_FORM::stripChanged(const StripChange& change, bool toEnd)
{
    // The message and the refresh are independent, so a change may ask for either, both or
    // neither. The box runs its own event loop until dismissed, and a preview timer left running
    // keeps ticking behind it.
    if (change.message != StripChange::None)
        QMessageBox::information(this, QStringLiteral("Framewright"),
                                 QString::fromLatin1(change.message == StripChange::Adding ? kAddingMessage
                                                                                           : kRemovingMessage)
                                     .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (change.refresh)
        refreshStrip(toEnd);
}

// All eight trim buttons come through here; they differ in the list function, the count and the
// end of the strip to scroll to.
void TRUN_FORM::trimStrip(StripChange (*change)(FrameList&, int), int count, bool toEnd)
{
    if (!frames_)
        return;
    // The add-one buttons leave the preview running; the others hold it while
    // they change the list (a paused preview stays paused).
    const bool hold = (count > 1 || change == removeAtStart || change == removeAtEnd) && Timer2.isActive();
    if (hold)
        Timer2.stop();
    // The list is edited while the argument is evaluated, so the message and the redraw already
    // see the new selection.
    stripChanged(change(*frames_, count), toEnd);
    // Starts a fresh full interval. The play and pause buttons weren't touched during the hold, so
    // they still match the running timer.
    if (hold)
        Timer2.start();
}

// The last argument keeps the edited end in view: false scrolls to the start, true to the end.
void TRUN_FORM::VekButton3Click() { trimStrip(addAtStart, 1, false); }
void TRUN_FORM::VekButton4Click() { trimStrip(removeAtStart, 1, false); }
void TRUN_FORM::VekButton5Click() { trimStrip(addAtEnd, 1, true); }
void TRUN_FORM::VekButton6Click() { trimStrip(removeAtEnd, 1, true); }
void TRUN_FORM::VekButton9Click() { trimStrip(addAtStart, 10, false); }
void TRUN_FORM::VekButton10Click() { trimStrip(removeAtStart, 10, false); }
void TRUN_FORM::VekButton11Click() { trimStrip(addAtEnd, 10, true); }
void TRUN_FORM::VekButton12Click() { trimStrip(removeAtEnd, 10, true); }

// Sets only the buttons, so exactly one of them can be clicked; callers start or stop Timer2
// themselves.
void TRUN_FORM::setPlaying(bool playing)
{
    VekButton7->setEnabled(!playing);
    VekButton8->setEnabled(playing);
}

void TRUN_FORM::VekButton7Click()
{
    // Resumes with the interval last set and leaves the preview's index and cycle count as they
    // were.
    Timer2.start();
    setPlaying(true);
}

void TRUN_FORM::VekButton8Click()
{
    Timer2.stop();
    setPlaying(false);
}

void TRUN_FORM::Timer2Timer()
{
    if (!frames_)
        return;
    // The cycle choice is read on every tick, so a new selection counts from the next tick on.
    const PreviewTick tick = previewTick(*frames_, previewIndex, previewCycles, CycleTimes->currentIndex());
    // Returning here leaves the last picture on display.
    if (tick.stop) {
        Timer2.stop();
        setPlaying(false);
        return;
    }
    // A negative value keeps the current picture. The index is stored before the update because
    // the paint handler reads it when the repaint comes.
    if (tick.show >= 0) {
        previewShown_ = tick.show;
        PaintBox3->update();
    }
}

}  // namespace fw
