/*
 * Runs a frame grab behind a modal progress window and turns its outcome into the dialog's result.
 * A showing sets grabPending_ and queues FormActivate, which grabs on this same thread while a
 * callback moves the bar. When the grab returns, Timer1 closes the window a moment later, choosing
 * the result from the frame list's grabCancelled flag. Cancelling sets that same flag, and
 * grabbing_ decides whether the window may close at once.
 */
#include "app/windows/WaitForm.h"

#include "app/core/FrameGrabber.h"
#include "app/windows/MainForm.h"
#include "app/windows/RunForm.h"

#include <QShowEvent>

namespace fw {

TForm_wait* Form_wait = nullptr;

TForm_wait::TForm_wait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_wait"));
    setWindowTitle(QStringLiteral("Please waiting..."));
    setFixedSize(371, 79);

    Label4 = new QLabel(QStringLiteral("Current Progress :"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(10, 8);
    Label4->adjustSize();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(10, 28, 352, 17);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);

    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(287, 51, 75, 23);
    connect(Button1, &QPushButton::clicked, this, &TForm_wait::Button1Click);

    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TForm_wait::Button2Click);

    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TForm_wait::Timer1Timer);
}

void TForm_wait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not start another grab.
    if (event->spontaneous())
        return;
    // The grab starts once the window is up and the modal loop runs.
    grabPending_ = true;
    ProgressBar1->setRange(0, 0);
    QTimer::singleShot(0, this, &TForm_wait::FormActivate);
}

void TForm_wait::FormActivate()
{
    // The queued call may arrive after the window was hidden again, or twice after quick showings;
    // only a pending, visible one grabs.
    if (!grabPending_ || !isVisible())
        return;
    grabPending_ = false;
    grabbing_ = true;
    RUN_FORM->stopPreview();
    grabFrames(Form1->video, Form1->frameList, RUN_FORM->PaintBox2->height(), [this](int32_t position, int32_t maximum) {
        // A maximum of 0 becomes 1, because the range 0..0 would show the busy animation instead
        // of a position. The value is capped because QProgressBar ignores values beyond its range.
        ProgressBar1->setRange(0, std::max(maximum, 1));
        ProgressBar1->setValue(std::min(position, ProgressBar1->maximum()));
    });
    RUN_FORM->prepareAfterGrab();
    // Cleared only after prepareAfterGrab(), so a cancel arriving before this point sets the flag
    // without closing the window.
    grabbing_ = false;
    Timer1.start();
}

void TForm_wait::Timer1Timer()
{
    // QTimer repeats by default, so it is stopped here to close the window once.
    Timer1.stop();
    if (Form1->frameList.grabCancelled)
        Button1Click();
    else
        Button2Click();
}

void TForm_wait::Button1Click()
{
    Form1->frameList.grabCancelled = true;
    // A running grab sees the flag at its next pass and finishes first.
    if (!grabbing_)
        done(QDialog::Rejected);
}

void TForm_wait::Button2Click() { done(QDialog::Accepted); }

void TForm_wait::reject() { Button1Click(); }

void TForm_wait::hideEvent(QHideEvent* event)
{
    // A cancel between the grab's end and the tick closes the window first; the leftover tick must
    // not call done() again.
    Timer1.stop();
    QDialog::hideEvent(event);
}

} // namespace fw
