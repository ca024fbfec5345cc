/*
 * Takes the program from start to exit: it sets the application's look, creates the windows, runs
 * the splash, enters the message loop and cleans up. The windows live in global pointers, and a
 * private list records them in creation order so they can be deleted in reverse. Creation order
 * matters because later windows are given data held by the main window.
 */
#include "app/windows/Startup.h"

#include "app/windows/EffectsChooser.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"
#include "app/windows/SplashScreen.h"
#include "app/windows/GrabProgressDialog.h"
#include "ui/AboutWindow.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"
#include "ui/MessageBox.h"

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
    // The global is set through the reference, so the next create() calls can already use
    // mainWindow.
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
    create(mainWindow);
    // The output window gets addresses inside the main window, which must therefore be created
    // before it and deleted after it.
    create(outputWindow)->attach(&mainWindow->decoder, &mainWindow->clip, &mainWindow->frameList);
    create(aboutWindow)->pageLinkLabel->setText(mainWindow->addresses.homePage);
    aboutWindow->pageLinkLabel->adjustSize();
    create(splashScreen);
    create(messageBox);
    create(effectsChooser);
    create(grabProgressDialog);
    return created;
}

void destroyWindows()
{
    while (!created.empty()) {
        delete created.back();
        created.pop_back();
    }
    mainWindow = nullptr;
    outputWindow = nullptr;
    aboutWindow = nullptr;
    splashScreen = nullptr;
    messageBox = nullptr;
    effectsChooser = nullptr;
    grabProgressDialog = nullptr;
}

void openGivenClip(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return;
    // A relative path is resolved against the current folder; an address that is not a local file
    // is ignored.
    const QUrl given = QUrl::fromUserInput(arguments.at(1), QDir::currentPath(), QUrl::AssumeLocalFile);
    // The file name is captured by value because this function returns before the timer fires.
    if (given.isLocalFile())
        QTimer::singleShot(0, mainWindow, [file = given.toLocalFile()] { mainWindow->openClip(file); });
}

int runProgram(QApplication& app)
{
    prepareApplication(app);
    createWindows();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres by half sizes: on a 1920 x 1080 screen the 400 x 220 splash goes to 760, 430.
        splashScreen->move(area.width() / 2 - splashScreen->width() / 2, area.height() / 2 - splashScreen->height() / 2);
    }
    splashScreen->exec();
    // Must leave the list before it is deleted, or destroyWindows() would delete it a second time.
    std::erase(created, static_cast<QWidget*>(splashScreen));
    delete splashScreen;
    splashScreen = nullptr;

    mainWindow->show();
    openGivenClip(QCoreApplication::arguments());
    const int code = app.exec();
    destroyWindows();
    return code;
}

} // namespace fw
