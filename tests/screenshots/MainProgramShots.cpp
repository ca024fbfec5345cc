// The main program's windows: the main window, the splash, the about window,
// the message box in each mode, and the help viewer.
#include "tests/screenshots/Shots.h"

#include "app/windows/HelpFile.h"
#include "app/windows/MainForm.h"
#include "app/windows/SplashForm.h"
#include "app/windows/Startup.h"
#include "ui/AboutForm.h"
#include "ui/SureForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>

namespace fw::shots {
namespace {

// Builds the windows once, the way the program does at start.
void ensureWindows()
{
    if (!Form1)
        createWindows();
}

QImage messageBox(std::int32_t mode, const QString& text)
{
    ensureWindows();
    sure_mode = mode;
    sure_text = text;
    sure_Form->FormActivate();
    QImage image = render(sure_Form);
    sure_Form->hide();
    return image;
}

const bool added = [] {
    add(QStringLiteral("main-window"), [] {
        ensureWindows();
        return render(Form1);
    });
    add(QStringLiteral("main-window-hover"), [] {
        ensureWindows();
        QImage image = render(Form1);
        // The Run button as it looks once the pointer has rested on it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(Form1->RUN_BUTTON, &enter);
        while (Form1->RUN_BUTTON->fadingIn())
            Form1->RUN_BUTTON->FadeStep();
        QCoreApplication::sendEvent(Form1->HELP_BUTTON, &enter);
        while (Form1->HELP_BUTTON->fadingIn())
            Form1->HELP_BUTTON->FadeStep();
        image = render(Form1);
        QEvent leave(QEvent::Leave);
        for (auto* button : {Form1->RUN_BUTTON, Form1->HELP_BUTTON}) {
            QCoreApplication::sendEvent(button, &leave);
            while (button->fadingOut())
                button->FadeStep();
        }
        return image;
    });
    add(QStringLiteral("splash"), [] {
        ensureWindows();
        logo_flash->setWindowOpacity(1.0);
        QImage image = render(logo_flash);
        logo_flash->Timer1.stop();
        logo_flash->hide();
        return image;
    });
    add(QStringLiteral("about"), [] {
        ensureWindows();
        QImage image = render(about_form);
        about_form->hide();
        return image;
    });
    add(QStringLiteral("message-ok-cancel"), [] {
        return messageBox(0, QStringLiteral("     Do you want to stop the output?"));
    });
    add(QStringLiteral("message-ok"), [] {
        return messageBox(1, QStringLiteral("       Can not be recognize the video format!"));
    });
    add(QStringLiteral("message-overwrite"), [] {
        return messageBox(2, QStringLiteral("  The file already exists:\r  clip_0001.gif\r  Do you want to overwrite it?"));
    });
    add(QStringLiteral("help-viewer"), [] {
        ensureWindows();
        const QString file = findHelpFile(Form1->appDir);
        if (file.isEmpty())
            return QImage();
        Form1->HELP_BUTTONClick();
        QImage image = render(Form1->helpViewer());
        Form1->helpViewer()->hide();
        return image;
    });
    return true;
}();

} // namespace
} // namespace fw::shots
