// Opening a video: the open dialog, a file named on the command line or
// dropped on the window, the clip facts and the first frame in the preview.
#include "app/windows/MainWindow.h"

#include "app/core/DialogFilter.h"
#include "app/core/Crop.h"
#include "app/core/FrameDrawing.h"
#include "app/core/MessagePump.h"
#include "app/core/OpenVideo.h"
#include "app/windows/CropEditor.h"
#include "app/windows/FrameImage.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>

namespace fw {
namespace {

// The list keeps the order of the parsed entries, so onOpenClicked can pick the preselected filter
// from it by index.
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
    // The first URL that names an existing local file wins. Web links and folders are passed over,
    // and further files in the same drag are ignored.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            return url.toLocalFile();
    return {};
}

} // namespace

// The callers use three states: play alone when a clip is ready or stopped, pause with stop while
// it plays, and none after a failed open. The enabled state of playButton is also read by
// hookEvent, which lets the markers move only while it is on.
void MainWindow::setTransport(bool play, bool pause, bool stop)
{
    playButton->setEnabled(play);
    pauseButton->setEnabled(pause);
    stopButton->setEnabled(stop);
}

void MainWindow::showFrame(const FrameBitmap& frame)
{
    // The canvas is sized in device pixels so the picture stays sharp on a scaled screen: a
    // 320x240 preview at ratio 1.5 gets a 480x360 canvas.
    const qreal ratio = previewImage->devicePixelRatioF();
    const QSize pixels = previewImage->size() * ratio;
    if (displayCanvas_.width() != pixels.width() || displayCanvas_.height() != pixels.height())
        displayCanvas_.resize(pixels.width(), pixels.height(), 32);
    // The preview shows the cropped picture, or the whole one while the crop is edited.
    cropEditor->showPicture(frame);
    // The crop editor has been given the whole frame by now; cropping is done on shownFrame_
    // afterwards, so the order of these steps matters.
    shownFrame_ = frame;
    const bool cropped = clip.crop.active() && !cropEditor->isVisible();
    if (cropped)
        cropPicture(shownFrame_, clip.crop, clip.videoWidth, clip.videoHeight);
    drawFrameWithEffect(displayCanvas_, shownFrame_, clip.effectName, cropped ? clip.pictureWidth() : clip.videoWidth,
                        cropped ? clip.pictureHeight() : clip.videoHeight);
    QImage image = toQImage(displayCanvas_);
    // With the ratio set, Qt takes the image at the widget's logical size and does not enlarge it
    // a second time.
    image.setDevicePixelRatio(ratio);
    previewImage->setPicture(image);
    // repaint draws at once, without waiting for the event loop to come round, which matters while
    // onPlayClicked runs its own loop.
    previewImage->repaint();
}

// The preview has a cursor of its own, which overrides the window's, so both have to be switched.
void MainWindow::setBusy(bool busy)
{
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    previewImage->setCursor(busy ? Qt::WaitCursor : Qt::PointingHandCursor);
}

void MainWindow::onOpenClicked()
{
    setBusy(true);
    // A disabled openButton doubles as the sign that an open is under way: fileDrop and
    // onRunClicked both do nothing while it is off. Every way out must enable it again.
    openButton->setEnabled(false);
    processPendingMessages();

    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFilters(kOpenVideoFilter);
    dialog.setNameFilters(filters);
    // value() gives an empty string for an index outside the list, where operator[] would be out
    // of bounds.
    dialog.selectNameFilter(filters.value(kOpenVideoFilterIndex));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        processPendingMessages();
        openButton->setEnabled(true);
        setBusy(false);
        return;
    }
    // openClip enables the button and resets the cursor on each of its own exits, so nothing is
    // restored here.
    openClip(dialog.selectedFiles().constFirst());
}

void MainWindow::openClip(const QString& file)
{
    setBusy(true);
    openButton->setEnabled(false);
    const QString chosen = QFileInfo(file).absoluteFilePath();
    pathEdit->setText(chosen);
    pathEdit->setStyleSheet(QStringLiteral("color: black;"));
    processPendingMessages();

    clip.crop = {};  // the new video's first frame shows whole
    const OpenResult result = openVideo(video, chosen.toStdString());
    const QString message = QString::fromStdString(result.message);
    switch (result.outcome) {
    case OpenOutcome::LaunchError:
        QMessageBox::critical(this, QStringLiteral("Framewright"), message);
        setBusy(false);
        openButton->setEnabled(true);
        return;
    case OpenOutcome::Refused:
    case OpenOutcome::Failed:
        showSure(this, 1, message);
        pathEdit->clear();
        // A refused file leaves the clip facts and the buttons as they were; a failed one also
        // blanks them.
        if (result.outcome == OpenOutcome::Failed) {
            setTransport(false, false, false);
            for (auto* button : {previousButton, nextButton, captureButton})
                button->setEnabled(false);
            for (QLabel* label : {durationLabel, frameCountLabel, sizeLabel, aspectLabel, frameRateLabel, workAreaLabel})
                label->clear();
        }
        processPendingMessages();
        openButton->setEnabled(true);
        setBusy(false);
        return;
    case OpenOutcome::Opened:
        break;
    }

    // The crop has to be settled first: resetOutputSize takes the picture size that follows from
    // it, and the redraw then shows the cropped picture.
    startCropAndSpeed();
    resetOutputSize();
    redrawPreview();
    if (!result.sizeNote.empty())
        QMessageBox::information(this, QStringLiteral("Framewright"), QString::fromStdString(result.sizeNote));

    const ClipLabels& l = result.labels;
    // Setting the edits fires textChanged, and a two-character "00" would pass for a typed time in
    // rangeEditChange. The mute holds until all six edits are filled.
    clip.editsMuted = true;
    durationLabel->setText(QString::fromStdString(l.duration));
    frameCountLabel->setText(QString::fromStdString(l.frames));
    sizeLabel->setText(QString::fromStdString(l.size));
    aspectLabel->setText(QString::fromStdString(l.aspect));
    frameRateLabel->setText(QString::fromStdString(l.fps));
    updateRangeSummary();
    for (QLineEdit* edit : startEdits())
        edit->setText(QStringLiteral("00"));
    showTimeInEdits(endEdits(), clip.durationUs);
    clip.editsMuted = false;

    rangeStrip->show();
    clip.frameIndex = 0;
    paintSeekBar();
    setTransport(true, false, false);
    for (auto* button : {previousButton, nextButton, captureButton})
        button->setEnabled(true);
    // 282 and 489 are kTrackLeft and kTrackRight of the timeline, so a change there must be made
    // here too. The strip is fitted after both markers have moved.
    startMarker->move(282, startMarker->y());
    endMarker->move(489, endMarker->y());
    updateRangeStrip();

    // Clicks that piled up during the open are handled while openButton is still disabled, so they
    // cannot start a second open.
    processPendingMessages();
    openButton->setEnabled(true);
    setBusy(false);
}

bool MainWindow::fileDrop(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = draggedFile(drop->mimeData());
    if (file.isEmpty() || !openButton->isEnabled())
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
