/*
 * Turns plain calls carrying standard strings and numbers into actions on Qt widgets. Questions go
 * through the shared question box and progress goes to the gauge, while preview stops, output
 * names and delay text are handed to callbacks. The gauge and the callbacks are optional, and a
 * call without its target does nothing; the window pointer is used unchecked, so it must be set.
 */
#include "app/windows/RunFormHost.h"

#include "app/core/MessagePump.h"
#include "platform/shell/DesktopOpen.h"
#include "ui/SureForm.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>

namespace fw {

SureAnswer TRunFormHost::ask(int mode, const std::string& text, const std::string& hint)
{
    // Cleared first, so an answer left from an earlier question can't be read as this one's.
    sure_result = sure_yesall = sure_cancel = 0;
    // A shortened file name shows the whole name as the label's hint while the box is open.
    sure_Form->Label1->setToolTip(QString::fromStdString(hint));
    showSure(window_, mode, QString::fromStdString(text));
    sure_Form->Label1->setToolTip(QString());
    return {sure_result != 0, sure_yesall != 0, sure_cancel != 0};
}

void TRunFormHost::gaugeRange(int minimum, int maximum)
{
    if (gauge_)
        gauge_->setRange(minimum, maximum);
}

void TRunFormHost::gaugeValue(int value)
{
    if (gauge_)
        gauge_->setValue(value);
}

void TRunFormHost::processPendingMessages() { fw::processPendingMessages(); }
void TRunFormHost::waitPumping(int ms) { fw::waitPumping(ms); }

// Qt stacks override cursors, so each call with true needs its own call with false.
void TRunFormHost::setBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TRunFormHost::setWindowEnabled(bool enabled) { window_->setEnabled(enabled); }

void TRunFormHost::stopPreview()
{
    if (onStopPreview)
        onStopPreview();
}

void TRunFormHost::outputNamed(const std::string& path)
{
    if (onOutputNamed)
        onOutputNamed(path);
}

void TRunFormHost::delayTextChanged(const std::string& text)
{
    if (onDelayTextChanged)
        onDelayTextChanged(text);
}

void TRunFormHost::openFolder(const std::string& folder)
{
    shell::openFile(QDir::toNativeSeparators(QString::fromStdString(folder)));
}

}  // namespace fw
