// The program's windows as start-up creates them, with a way to open a
// fixture clip the way the main window's open does it.
#pragma once

#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"
#include "app/windows/Startup.h"
#include "tests/fixtures/CounterClip.h"
#include "tests/support/TempDir.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class WithMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::createWindows();
        form = fw::mainWindow;
        // The output window's settings stay in the test's own folder, never
        // beside the test programs in the build.
        fw::outputWindow->setSettingsFolders(QString::fromStdString(settingsDir.file("")), QString());
    }
    void TearDown() override { fw::destroyWindows(); }

    // Opens a fixture clip through the main window, as a dropped file is opened.
    void open(const std::string& fixture)
    {
        form->openClip(QString::fromStdString(fw::fixtures::path(fixture)));
        ASSERT_FALSE(form->clip.sourcePath.empty()) << fixture;
    }

    static void click(fw::ui::SkinButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Types `text` into a spin edit in place of what it holds and finishes the
    // edit with Return.
    static void type(QAbstractSpinBox* spin, const char* text)
    {
        spin->selectAll();
        QTest::keyClicks(spin, QLatin1String(text));
        QTest::keyClick(spin, Qt::Key_Return);
    }

    // Runs `action` and returns the text of the plain message box it showed
    // (answered as soon as it is up); empty when none showed.
    static QString messageShownBy(const std::function<void()>& action)
    {
        const fw::test::MessageAnswerer answerer;
        action();
        return answerer.texts.empty() ? QString() : QString::fromStdString(answerer.texts.back());
    }

    fw::test::TempDir settingsDir;
    fw::MainWindow* form = nullptr;
};
