/*
 * Runs one frame grab inside a dialog and turns its outcome into the dialog result. showEvent
 * queues startGrab through a zero timer, the grab reports back to the progress bar, and closeTimer
 * then picks the accepted or rejected ending. Cancelling goes through
 * mainWindow->frameList.grabCancelled: while grabbing_ is set only that flag changes, and
 * onCloseTimer closes the window afterwards. mainWindow and outputWindow must exist before the
 * dialog is shown.
 */
#include "app/windows/GrabProgressDialog.h"

#include "app/core/FrameGrabber.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"

#include <QShowEvent>

namespace fw {

GrabProgressDialog* grabProgressDialog = nullptr;

GrabProgressDialog::GrabProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("grabProgressDialog"));
    setWindowTitle(QStringLiteral("Please waiting..."));
    setFixedSize(371, 79);

    statusLabel = new QLabel(QStringLiteral("Current Progress :"), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->move(10, 8);
    statusLabel->adjustSize();

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(10, 28, 352, 17);
    progressBar->setRange(0, 0);
    progressBar->setTextVisible(false);

    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(287, 51, 75, 23);
    connect(cancelButton, &QPushButton::clicked, this, &GrabProgressDialog::onCancelClicked);

    doneButton = new QPushButton(this);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->hide();
    connect(doneButton, &QPushButton::clicked, this, &GrabProgressDialog::onDoneClicked);

    closeTimer.setInterval(100);
    connect(&closeTimer, &QTimer::timeout, this, &GrabProgressDialog::onCloseTimer);
}

void GrabProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not start a second grab.
    if (event->spontaneous())
        return;
    // The grab starts once the window is up and the modal loop runs.
    grabPending_ = true;
    progressBar->setRange(0, 0);
    QTimer::singleShot(0, this, &GrabProgressDialog::startGrab);
}

void GrabProgressDialog::startGrab()
{
    if (!grabPending_ || !isVisible())
        return;
    grabPending_ = false;
    grabbing_ = true;
    outputWindow->stopPreview();
    grabFrames(mainWindow->video, mainWindow->frameList, outputWindow->stripBox->height(), [this](int32_t position, int32_t maximum) {
        // At least 1, as a range of 0 to 0 would turn the bar back into a busy indicator. setValue
        // ignores a value above the maximum, hence the min below.
        progressBar->setRange(0, std::max(maximum, 1));
        progressBar->setValue(std::min(position, progressBar->maximum()));
    });
    outputWindow->prepareAfterGrab();
    grabbing_ = false;
    // grabbing_ is already false here, so a Cancel during the last 100 ms closes the window at
    // once.
    closeTimer.start();
}

void GrabProgressDialog::onCloseTimer()
{
    closeTimer.stop();
    if (mainWindow->frameList.grabCancelled)
        onCancelClicked();
    else
        onDoneClicked();
}

void GrabProgressDialog::onCancelClicked()
{
    mainWindow->frameList.grabCancelled = true;
    // A running grab sees the flag at its next pass and finishes first.
    if (!grabbing_)
        done(QDialog::Rejected);
}

void GrabProgressDialog::onDoneClicked() { done(QDialog::Accepted); }

// Without this override Escape would close the dialog while the grab still runs.
void GrabProgressDialog::reject() { onCancelClicked(); }

void GrabProgressDialog::hideEvent(QHideEvent* event)
{
    closeTimer.stop();
    QDialog::hideEvent(event);
}

} // namespace fw
