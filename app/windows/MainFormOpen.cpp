// Opening a video: the open dialog, a file named on the command line or
// dropped on the window, the clip facts and the first frame in the preview.
#include "app/windows/MainForm.h"

#include "app/core/DialogFilter.h"
#include "app/core/FrameDrawing.h"
#include "app/core/MessagePump.h"
#include "app/core/OpenVideo.h"
#include "app/windows/FrameImage.h"
#include "ui/SureForm.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>

namespace fw {
namespace {

// The entries keep the order of the filter string, so an index into that filter is also an index
// into the returned list. OPEN_BUTTONClick relies on this when it selects kOpenVideoFilterIndex.
QStringList nameFilters(const char* filter)
{
    QStringList list;
    for (const DialogFilter& entry : parseDialogFilter(filter))
        list << QString::fromStdString(entry.entry());
    return list;
}

// The local file a drag carries, or nothing.
QString draggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // The first URL that names an existing local file wins. A drag of one folder and two clips
    // therefore gives the first of the clips.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            return url.toLocalFile();
    return {};
}

} // namespace

// Only the buttons change here, not the playback itself. hookEvent reads the enabled state of
// PLAY_BUTTON as leave to move the range markers, so passing false for play also holds the markers
// still.
void TForm1::setTransport(bool play, bool pause, bool stop)
{
    PLAY_BUTTON->setEnabled(play);
    PAUSE_BUTTON->setEnabled(pause);
    STOP_BUTTON->setEnabled(stop);
}

void TForm1::showFrame(const FrameBitmap& frame)
{
    // The canvas is measured in device pixels: a display 200 units wide at a ratio of 1.5 needs
    // 300 pixels. Setting the same ratio on the finished image brings it back to 200 units when it
    // is drawn.
    const qreal ratio = display->devicePixelRatioF();
    const QSize pixels = display->size() * ratio;
    if (displayCanvas_.width() != pixels.width() || displayCanvas_.height() != pixels.height())
        displayCanvas_.resize(pixels.width(), pixels.height(), 32);
    shownFrame_ = frame;
    drawFrameWithEffect(displayCanvas_, shownFrame_, clip.effectName, clip.videoWidth, clip.videoHeight);
    QImage image = toQImage(displayCanvas_);
    image.setDevicePixelRatio(ratio);
    display->setPicture(image);
    // A repaint draws at once instead of waiting for the event loop, so frames appear even while a
    // play loop or a seek is holding this thread.
    display->repaint();
}

// The preview has a cursor of its own, which the window's cursor does not replace, so both are
// set. Calls are not counted: one call with false ends the hourglass however many calls with true
// came before.
void TForm1::setBusy(bool busy)
{
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    display->setCursor(busy ? Qt::WaitCursor : Qt::PointingHandCursor);
}

void TForm1::OPEN_BUTTONClick()
{
    setBusy(true);
    // Disabled before messages are pumped, so a second click cannot start another open. The button
    // stays disabled when a file is chosen, and openClip enables it again on each of its ways out.
    OPEN_BUTTON->setEnabled(false);
    processPendingMessages();

    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFilters(kOpenVideoFilter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(kOpenVideoFilterIndex));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        processPendingMessages();
        OPEN_BUTTON->setEnabled(true);
        setBusy(false);
        return;
    }
    openClip(dialog.selectedFiles().constFirst());
}

// Sets the busy state itself because a drop comes straight here, without OPEN_BUTTONClick. Each
// return below has to enable the Open button and end the hourglass again.
void TForm1::openClip(const QString& file)
{
    setBusy(true);
    OPEN_BUTTON->setEnabled(false);
    const QString chosen = QFileInfo(file).absoluteFilePath();
    path->setText(chosen);
    path->setStyleSheet(QStringLiteral("color: black;"));
    // Lets the path and the hourglass reach the screen before openVideo occupies the thread.
    processPendingMessages();

    const OpenResult result = openVideo(video, chosen.toStdString());
    const QString message = QString::fromStdString(result.message);
    switch (result.outcome) {
    case OpenOutcome::LaunchError:
        QMessageBox::critical(this, QStringLiteral("Framewright"), message);
        setBusy(false);
        OPEN_BUTTON->setEnabled(true);
        return;
    case OpenOutcome::Refused:
    case OpenOutcome::Failed:
        showSure(this, 1, message);
        path->clear();
        // A refused file clears only the path, and the labels and buttons stay as they were. A
        // failed one also clears the clip facts and disables playback, stepping and capture.
        if (result.outcome == OpenOutcome::Failed) {
            setTransport(false, false, false);
            for (auto* button : {PREV_BUTTON, NEXT_BUTTON, CAP_BUTTON})
                button->setEnabled(false);
            for (QLabel* label : {duration_info, frame_info, size_info, aspect_info, fps_info, work_info})
                label->clear();
        }
        processPendingMessages();
        OPEN_BUTTON->setEnabled(true);
        setBusy(false);
        return;
    case OpenOutcome::Opened:
        break;
    }

    resetOutputSize();

    const ClipLabels& l = result.labels;
    // Setting text raises textChanged, which rangeEditChange would take for a typed time and
    // answer with a seek. Muting holds until both triples are filled.
    clip.editsMuted = true;
    duration_info->setText(QString::fromStdString(l.duration));
    frame_info->setText(QString::fromStdString(l.frames));
    size_info->setText(QString::fromStdString(l.size));
    aspect_info->setText(QString::fromStdString(l.aspect));
    fps_info->setText(QString::fromStdString(l.fps));
    updateRangeSummary();
    for (QLineEdit* edit : startEdits())
        edit->setText(QStringLiteral("00"));
    showTimeInEdits(endEdits(), clip.durationUs);
    clip.editsMuted = false;

    work_image->show();
    // Set before PaintBox1Paint, which takes the length of the fill from it.
    clip.frameIndex = 0;
    PaintBox1Paint();
    setTransport(true, false, false);
    for (auto* button : {PREV_BUTTON, NEXT_BUTTON, CAP_BUTTON})
        button->setEnabled(true);
    // These are the two ends of the marker track, the same values as kTrackLeft and kTrackRight in
    // the timeline code. The strip is computed from the marker positions, so it is updated after
    // both moves.
    Panel1->move(282, Panel1->y());
    Panel2->move(489, Panel2->y());
    updateRangeStrip();

    processPendingMessages();
    OPEN_BUTTON->setEnabled(true);
    setBusy(false);
}

// Returning false leaves the event to the widget it was meant for; true means the drag was
// accepted here for the whole window.
bool TForm1::fileDrop(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    // Drag enter and drag move events derive from QDropEvent in Qt, so the one cast serves the
    // three types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = draggedFile(drop->mimeData());
    // A disabled Open button means that an open is already under way, and a second file is turned
    // away until it ends.
    if (file.isEmpty() || !OPEN_BUTTON->isEnabled())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Opening shows dialogs; let the drag end first.
        QMetaObject::invokeMethod(this, [this, file] { openClip(file); }, Qt::QueuedConnection);
    }
    return true;
}

} // namespace fw
