/*
 * Creates all the program's windows, checks their order, hidden state, global pointers and first
 * settings, then destroys them and checks that the main window and message box pointers are null
 * again.
 */
#include "app/windows/EffectsChooser.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"
#include "app/windows/SplashScreen.h"
#include "app/windows/Startup.h"
#include "app/windows/GrabProgressDialog.h"
#include "ui/AboutWindow.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(Startup, CreatesTheWindowsHiddenInTheirFixedOrder)
{
    const std::vector<QWidget*> windows = fw::createWindows();
    std::vector<std::string> classes;
    for (QWidget* w : windows) {
        // The meta-object names the class of the object itself although the pointer is a plain
        // QWidget, so the list shows both type and order.
        classes.push_back(w->metaObject()->className());
        EXPECT_FALSE(w->isVisible()) << classes.back();
        EXPECT_TRUE(w->isWindow()) << classes.back();
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"fw::MainWindow", "fw::OutputWindow", "fw::AboutWindow", "fw::SplashScreen",
                                                 "fw::MessageBox", "fw::EffectsChooser", "fw::GrabProgressDialog"}));
    // Each window is reachable through its instance variable.
    EXPECT_EQ(windows, (std::vector<QWidget*>{fw::mainWindow, fw::outputWindow, fw::aboutWindow, fw::splashScreen,
                                              fw::messageBox, fw::effectsChooser, fw::grabProgressDialog}));
    // The message box starts with every flag clear.
    EXPECT_EQ(fw::sure_mode, 0);
    // One sum checks three flags; it is 0 when all of them are clear.
    EXPECT_EQ(fw::sure_result + fw::sure_yesall + fw::sure_cancel, 0);
    // The about window links to the configured home page.
    EXPECT_EQ(fw::aboutWindow->pageLinkLabel->text(), fw::mainWindow->addresses.homePage);

    // After this call the pointers in windows dangle, so only the globals are read.
    fw::destroyWindows();
    EXPECT_EQ(fw::mainWindow, nullptr);
    EXPECT_EQ(fw::messageBox, nullptr);
}

} // namespace
