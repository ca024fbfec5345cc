// The main window shown, with helpers to open fixture clips through the
// window itself and to answer modal windows.
#pragma once

#include "tests/windows/WithMainWindow.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/MessageBox.h"

class MainFormTest : public WithMainWindow {
protected:
    void SetUp() override
    {
        WithMainWindow::SetUp();
        form->show();
    }

    // Opens a fixture clip the way a dropped or given file is opened.
    void openClip(const char* fixture) { form->openClip(QString::fromStdString(fw::fixtures::path(fixture))); }

    static void press(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3)); }

    // Runs `answer` on the next modal window to appear (polling, so a
    // question shown after other work still gets its answer).
    static void whenModal(std::function<void(QWidget*)> answer) { fw::test::whenModal(std::move(answer)); }

    // The counter value of the frame the preview last drew.
    int shownCounter() const { return fw::fixtures::counterValue(form->video.frameBitmap()); }

    QString startText() const { return form->startHoursEdit->text() + ':' + form->startMinutesEdit->text() + ':' + form->startSecondsEdit->text(); }
    QString endText() const { return form->endHoursEdit->text() + ':' + form->endMinutesEdit->text() + ':' + form->endSecondsEdit->text(); }
};
