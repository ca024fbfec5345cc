/*
 * Carries out what a generation run asks of the output window, turning each call into a Qt action
 * on the window, gauge or cursor, or into one of the callbacks. A callback that was never set is
 * skipped, as is a missing gauge, so a run needs neither.
 */
#include "app/windows/OutputWindowHost.h"

#include "app/core/MessagePump.h"
#include "platform/shell/DesktopOpen.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>

namespace fw {

SureAnswer OutputWindowHost::ask(int mode, const std::string& text, const std::string& hint)
{
    // The three flags are shared with the message box and outlive each question. Zeroing them
    // first means that a flag showSure leaves alone comes back as false, not as the answer to an
    // earlier question.
    sure_result = sure_yesall = sure_cancel = 0;
    // A shortened file name shows the whole name as the label's hint while the box is open.
    messageBox->textLabel->setToolTip(QString::fromStdString(hint));
    showSure(window_, mode, QString::fromStdString(text));
    messageBox->textLabel->setToolTip(QString());
    return {sure_result != 0, sure_yesall != 0, sure_cancel != 0};
}

void OutputWindowHost::gaugeRange(int minimum, int maximum)
{
    if (gauge_)
        gauge_->setRange(minimum, maximum);
}

void OutputWindowHost::gaugeValue(int value)
{
    if (gauge_)
        gauge_->setValue(value);
}

void OutputWindowHost::processPendingMessages() { fw::processPendingMessages(); }
void OutputWindowHost::waitPumping(int ms) { fw::waitPumping(ms); }

void OutputWindowHost::setBusyCursor(bool busy)
{
    // Qt stacks override cursors, so each call with true needs one with false to bring the normal
    // cursor back.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void OutputWindowHost::setWindowEnabled(bool enabled) { window_->setEnabled(enabled); }

void OutputWindowHost::stopPreview()
{
    if (onStopPreview)
        onStopPreview();
}

void OutputWindowHost::outputNamed(const std::string& path)
{
    if (onOutputNamed)
        onOutputNamed(path);
}

void OutputWindowHost::delayTextChanged(const std::string& text)
{
    if (onDelayTextChanged)
        onDelayTextChanged(text);
}

void OutputWindowHost::openFolder(const std::string& folder)
{
    shell::openFile(QDir::toNativeSeparators(QString::fromStdString(folder)));
}

}  // namespace fw
