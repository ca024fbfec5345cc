#include "app/windows/Startup.h"

#include "app/windows/EffectsForm.h"
#include "app/windows/MainForm.h"
#include "app/windows/RunForm.h"
#include "app/windows/SplashForm.h"
#include "app/windows/WaitForm.h"
#include "ui/AboutForm.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"
#include "ui/SureForm.h"

#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace fw {

namespace {

std::vector<QWidget*> created;

template <class Window>
Window* create(Window*& instance)
{
    instance = new Window;
    created.push_back(instance);
    return instance;
}

} // namespace

void prepareApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Framewright"));
    app.setFont(ui::sansFont(15));
    app.setStyleSheet(ui::skin::styleSheet());
}

std::vector<QWidget*> createWindows()
{
    create(Form1);
    create(RUN_FORM)->attach(&Form1->FAVProbe, &Form1->clip, &Form1->frameList);
    create(about_form)->Label2->setText(Form1->addresses.homePage);
    about_form->Label2->adjustSize();
    create(logo_flash);
    create(sure_Form);
    create(Form3);
    create(Form_wait);
    return created;
}

void destroyWindows()
{
    while (!created.empty()) {
        delete created.back();
        created.pop_back();
    }
    Form1 = nullptr;
    RUN_FORM = nullptr;
    about_form = nullptr;
    logo_flash = nullptr;
    sure_Form = nullptr;
    Form3 = nullptr;
    Form_wait = nullptr;
}

void openGivenClip(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return;
    const QUrl given = QUrl::fromUserInput(arguments.at(1), QDir::currentPath(), QUrl::AssumeLocalFile);
    if (given.isLocalFile())
        QTimer::singleShot(0, Form1, [file = given.toLocalFile()] { Form1->openClip(file); });
}

int runProgram(QApplication& app)
{
    prepareApplication(app);
    createWindows();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        logo_flash->move(area.width() / 2 - logo_flash->width() / 2, area.height() / 2 - logo_flash->height() / 2);
    }
    logo_flash->exec();
    std::erase(created, static_cast<QWidget*>(logo_flash));
    delete logo_flash;
    logo_flash = nullptr;

    Form1->show();
    openGivenClip(QCoreApplication::arguments());
    const int code = app.exec();
    destroyWindows();
    return code;
}

} // namespace fw
