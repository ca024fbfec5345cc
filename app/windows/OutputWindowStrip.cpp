// The output window's upper half: the strip of thumbnails, the buttons that
// trim the selection at either end, and the animated preview.
#include "app/core/DelayText.h"
#include "app/core/FrameStrip.h"
#include "app/windows/OutputWindow.h"
#include "ui/Skin.h"

#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace fw {

using ui::skin::Glyph;

namespace {

// A 24- or 32-bit frame picture as an image to draw.
QImage imageOf(const FrameBitmap& bitmap)
{
    // An empty or palette picture gives a null image, for which drawImage paints nothing.
    if (bitmap.empty() || bitmap.indexed())
        return {};
    // QImage reads the pixels in place with no copy, so the bitmap must outlive the image; the
    // callers draw it at once and drop it. The stride is passed because QImage would otherwise
    // work out its own line length.
    const QImage::Format format = bitmap.bitsPerPixel() == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.stride(), format);
}

ui::SkinButton* stripButton(QWidget* parent, const char* name, QPoint place, const QString& caption, Glyph glyph,
                            const QString& tip)
{
    auto* button = new ui::SkinButton(parent, name, place, ui::skin::buttonStrip({48, 28}, caption, glyph));
    button->setToolTip(tip);
    return button;
}

}  // namespace

void OutputWindow::buildStrip()
{
    frameCountLabel = new QLabel(QStringLiteral("Total 0 frames."), this);
    frameCountLabel->setObjectName(QStringLiteral("frameCountLabel"));
    frameCountLabel->setGeometry(160, 55, 156, 18);
    frameCountLabel->setAlignment(Qt::AlignCenter);

    previewBox = new PaintedWidget(this);
    previewBox->setObjectName(QStringLiteral("previewBox"));
    previewBox->setGeometry(188, 78, 100, 75);
    previewBox->setAttribute(Qt::WA_OpaquePaintEvent);
    // The opaque attribute stops Qt from clearing the box, so the black fill has to cover all of
    // it before a thumbnail smaller than the box is drawn. previewShown_ is a position in records;
    // -1, or one past the end of a shorter list, leaves the box black.
    previewBox->onPaint = [this](QPainter& p) {
        p.fillRect(previewBox->rect(), Qt::black);
        if (frames_ && previewShown_ >= 0 && previewShown_ < frames_->count())
            p.drawImage(0, 0, imageOf(frames_->records[size_t(previewShown_)].thumbnail));
    };

    stripScroll = new QScrollArea(this);
    stripScroll->setObjectName(QStringLiteral("stripScroll"));
    stripScroll->setGeometry(24, 185, 427, 95);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stripScroll->setStyleSheet(QStringLiteral("QScrollArea { background: #0b121c; border: 1px solid #9fb0c4; }"));
    // Made without a parent because setWidget hands it to the scroll area. It starts with no
    // width; refreshStrip sets the width, and keeping the area from resizing its widget lets that
    // width stand and drive the scroll bar.
    stripBox = new PaintedWidget;
    stripBox->setObjectName(QStringLiteral("stripBox"));
    stripBox->setGeometry(0, 0, 0, kStripHeight);
    stripBox->onPaint = [this](QPainter& p) { paintStrip(p); };
    stripScroll->setWidget(stripBox);
    stripScroll->setWidgetResizable(false);

    const Glyph plus = Glyph::Plus, minus = Glyph::Minus;
    addOneAtStartButton = stripButton(this, "addOneAtStartButton", {50, 85}, {}, plus, QStringLiteral("Add one frame at the start"));
    addTenAtStartButton = stripButton(this, "addTenAtStartButton", {102, 85}, QStringLiteral("+10"), Glyph::None,
                             QStringLiteral("Add ten frames at the start"));
    removeOneAtStartButton = stripButton(this, "removeOneAtStartButton", {50, 118}, {}, minus, QStringLiteral("Remove one frame at the start"));
    removeTenAtStartButton = stripButton(this, "removeTenAtStartButton", {102, 118}, QStringLiteral("-10"), Glyph::None,
                              QStringLiteral("Remove ten frames at the start"));
    addOneAtEndButton = stripButton(this, "addOneAtEndButton", {334, 85}, {}, plus, QStringLiteral("Add one frame at the end"));
    addTenAtEndButton = stripButton(this, "addTenAtEndButton", {386, 85}, QStringLiteral("+10"), Glyph::None,
                              QStringLiteral("Add ten frames at the end"));
    removeOneAtEndButton = stripButton(this, "removeOneAtEndButton", {334, 118}, {}, minus, QStringLiteral("Remove one frame at the end"));
    removeTenAtEndButton = stripButton(this, "removeTenAtEndButton", {386, 118}, QStringLiteral("-10"), Glyph::None,
                              QStringLiteral("Remove ten frames at the end"));
    connect(addOneAtStartButton, &ui::SkinButton::clicked, this, &OutputWindow::onAddOneAtStartClicked);
    connect(removeOneAtStartButton, &ui::SkinButton::clicked, this, &OutputWindow::onRemoveOneAtStartClicked);
    connect(addOneAtEndButton, &ui::SkinButton::clicked, this, &OutputWindow::onAddOneAtEndClicked);
    connect(removeOneAtEndButton, &ui::SkinButton::clicked, this, &OutputWindow::onRemoveOneAtEndClicked);
    connect(addTenAtStartButton, &ui::SkinButton::clicked, this, &OutputWindow::onAddTenAtStartClicked);
    connect(removeTenAtStartButton, &ui::SkinButton::clicked, this, &OutputWindow::onRemoveTenAtStartClicked);
    connect(addTenAtEndButton, &ui::SkinButton::clicked, this, &OutputWindow::onAddTenAtEndClicked);
    connect(removeTenAtEndButton, &ui::SkinButton::clicked, this, &OutputWindow::onRemoveTenAtEndClicked);

    playButton = new ui::SkinButton(this, "playButton", {376, 294}, ui::skin::buttonStrip({32, 24}, {}, Glyph::Play));
    playButton->setToolTip(QStringLiteral("Play the preview"));
    pauseButton = new ui::SkinButton(this, "pauseButton", {411, 294}, ui::skin::buttonStrip({32, 24}, {}, Glyph::Pause));
    pauseButton->setToolTip(QStringLiteral("Pause the preview"));
    connect(playButton, &ui::SkinButton::clicked, this, &OutputWindow::onPlayClicked);
    connect(pauseButton, &ui::SkinButton::clicked, this, &OutputWindow::onPauseClicked);
    // Needs both buttons to exist. The timer is not running yet, so Play is enabled and Pause is
    // not.
    setPlaying(false);

    previewTimer.setInterval(50);
    connect(&previewTimer, &QTimer::timeout, this, &OutputWindow::onPreviewTick);
}

void OutputWindow::stopPreview()
{
    // Stops the estimate along with the preview, both its pending timer and a running job. The
    // Play and Pause buttons are not changed here.
    previewTimer.stop();
    stopSizeEstimate();
}

void OutputWindow::prepareAfterGrab()
{
    // Forget the old position before the strip is refreshed, or the preview could paint a frame of
    // the new list that the preview has not reached.
    previewShown_ = -1;
    refreshStrip(false);
    previewIndex = 0;
    previewTimer.setInterval(previewIntervalMs(delayEdit->text().toStdString()));
    previewTimer.start();
    setPlaying(true);
    cycleCombo->setCurrentIndex(0);
    previewCycles = 0;
    loopSetting = 0;
}

void OutputWindow::paintStrip(QPainter& painter)
{
    if (!frames_)
        return;
    // k counts only the frames in range, so the thumbnails stand side by side without gaps: if
    // record 0 is trimmed off, record 1 is drawn at x = 0 and record 2 at kThumbnailWidth.
    // refreshStrip sizes the strip from shownFrameCount, which must therefore equal the number of
    // records in range.
    int k = 0;
    for (const FrameRecord& record : frames_->records)
        if (record.inRange)
            painter.drawImage(kThumbnailWidth * k++, 0, imageOf(record.thumbnail));
}

void OutputWindow::refreshStrip(bool toEnd)
{
    // The number of frames changes the file's size, so any running estimate is stopped and a new
    // one scheduled.
    scheduleSizeEstimate();
    const int shown = frames_ ? frames_->shownFrameCount : 0;
    // The resize comes before the scroll bar is read, because the bar's maximum follows the
    // strip's width. The later update() is needed too: a resize to the same size repaints nothing.
    stripBox->resize(kThumbnailWidth * shown, kStripHeight);
    frameCountLabel->setText(QStringLiteral("Total %1 frames.").arg(shown));
    stripBox->update();
    QScrollBar* bar = stripScroll->horizontalScrollBar();
    bar->setValue(toEnd ? bar->maximum() : 0);
    previewIndex = 0;
}

void OutputWindow::stripChanged(const StripChange& change, bool toEnd)
{
    // The message and the refresh are independent: a change may ask for either, both or neither.
    // The message texts mark line ends with a carriage return, which is turned into a newline for
    // the box.
    if (change.message != StripChange::None)
        QMessageBox::information(this, QStringLiteral("Framewright"),
                                 QString::fromLatin1(change.message == StripChange::Adding ? kAddingMessage
                                                                                           : kRemovingMessage)
                                     .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (change.refresh)
        refreshStrip(toEnd);
}

void OutputWindow::trimStrip(StripChange (*change)(FrameList&, int), int count, bool toEnd)
{
    if (!frames_)
        return;
    // The add-one buttons leave the preview running; the others hold it while
    // they change the list (a paused preview stays paused).
    const bool hold = (count > 1 || change == removeAtStart || change == removeAtEnd) && previewTimer.isActive();
    // stripChanged may open a message box, whose event loop would let the preview timer tick
    // behind it. For example, addAtStart with a count of 1 leaves the timer alone, while the same
    // function with 10, or removeAtEnd with 1, stops a running timer until the box is closed and
    // the strip redrawn.
    if (hold)
        previewTimer.stop();
    stripChanged(change(*frames_, count), toEnd);
    if (hold)
        previewTimer.start();
}

// The last argument picks the end the strip scrolls to, so the end just changed is the one in
// view.
void OutputWindow::onAddOneAtStartClicked() { trimStrip(addAtStart, 1, false); }
void OutputWindow::onRemoveOneAtStartClicked() { trimStrip(removeAtStart, 1, false); }
void OutputWindow::onAddOneAtEndClicked() { trimStrip(addAtEnd, 1, true); }
void OutputWindow::onRemoveOneAtEndClicked() { trimStrip(removeAtEnd, 1, true); }
void OutputWindow::onAddTenAtStartClicked() { trimStrip(addAtStart, 10, false); }
void OutputWindow::onRemoveTenAtStartClicked() { trimStrip(removeAtStart, 10, false); }
void OutputWindow::onAddTenAtEndClicked() { trimStrip(addAtEnd, 10, true); }
void OutputWindow::onRemoveTenAtEndClicked() { trimStrip(removeAtEnd, 10, true); }

void OutputWindow::setPlaying(bool playing)
{
    // Switches the buttons only; callers start or stop previewTimer themselves and must keep the
    // two in step.
    playButton->setEnabled(!playing);
    pauseButton->setEnabled(playing);
}

void OutputWindow::onPlayClicked()
{
    previewTimer.start();
    setPlaying(true);
}

void OutputWindow::onPauseClicked()
{
    previewTimer.stop();
    setPlaying(false);
}

// Shows one frame and sets how long it stays. The play order, cycle choice and delay are read from
// the controls on every tick, so a change takes effect without restarting the timer. A stop leaves
// the window as the Pause button would, and a negative show keeps the present picture.
void OutputWindow::onPreviewTick()
{
    if (!frames_)
        return;
    const PlayOrder order = playOrder();
    const PreviewTick tick = previewTick(*frames_, order, previewIndex, previewCycles, cycleCombo->currentIndex());
    if (tick.stop) {
        previewTimer.stop();
        setPlaying(false);
        return;
    }
    if (tick.show >= 0) {
        previewShown_ = tick.show;
        previewBox->update();
    }
    // The last frame stays up as long as it does in the file.
    const int frameMs = previewIntervalMs(delayEdit->text().toStdString());
    // lastDelayCentiseconds counts hundredths of a second, hence the factor 10: with a frame time
    // of 100 ms and a last delay of 250, the last frame stays max(100, 2500) = 2500 ms. The next
    // tick that is not the last goes back to 100.
    const int shownMs = tick.last ? std::max(frameMs, lastDelayCentiseconds(0, order) * 10) : frameMs;
    // Setting the interval of a running timer starts its wait again, so it is set only when it
    // differs.
    if (previewTimer.interval() != shownMs)
        previewTimer.setInterval(shownMs);
}

}  // namespace fw
