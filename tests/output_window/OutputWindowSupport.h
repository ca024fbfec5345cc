// The output window opened on a real grab, with its settings file in a
// temporary folder, and the small hands a test needs to use it.
#pragma once

#include "app/windows/OutputWindow.h"
#include "tests/generation/GenerationSupport.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/MessageBox.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace fw::test {

class OutputWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        messageBox = new MessageBox;
        std::filesystem::create_directories(settings.file("app"));
    }
    void TearDown() override
    {
        window.reset();
        delete messageBox;
        messageBox = nullptr;
    }

    // A new window reading and writing its settings in the temporary folder.
    OutputWindow& makeWindow()
    {
        window = std::make_unique<OutputWindow>();
        window->setSettingsFolders(QString::fromStdString(appDir), QString::fromStdString(userDir));
        return *window;
    }

    // The window as the Run command leaves it: attached to the grab, prepared and shown.
    OutputWindow& openOn(GrabbedClip& g)
    {
        OutputWindow& w = makeWindow();
        w.attach(&g.decoder, &g.clip, &g.frames);
        w.prepareAfterGrab();
        showActive(w);
        return w;
    }

    // Shown and active, so the focus moves as it does on a desktop.
    static void showActive(QWidget& w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    TempDir settings;
    std::string appDir = settings.file("app") + "/";
    std::string userDir = settings.file("user/Framewright");
    std::unique_ptr<OutputWindow> window;
};

inline void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5)); }

// Chooses an item of a list with the keyboard, as a user does.
inline void choose(QComboBox* list, int item)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

}  // namespace fw::test
