// The program's windows as start-up creates them, with a way to open a
// fixture clip the way the main window's open does it.
#pragma once

#include "app/windows/MainWindow.h"
#include "app/windows/Startup.h"
#include "tests/fixtures/CounterClip.h"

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
    }
    void TearDown() override { fw::destroyWindows(); }

    // Opens a fixture clip through the main window, as a dropped file is opened.
    void open(const std::string& fixture)
    {
        form->openClip(QString::fromStdString(fw::fixtures::path(fixture)));
        ASSERT_FALSE(form->clip.sourcePath.empty()) << fixture;
    }

    static void click(fw::ui::SkinButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Types `text` into a spin edit in place of what it holds.
    static void type(QAbstractSpinBox* spin, const char* text)
    {
        spin->selectAll();
        QTest::keyClicks(spin, QLatin1String(text));
    }

    // Runs `action` and returns the text of the plain message box it showed
    // (answered as soon as it is up); empty when none showed.
    static QString messageShownBy(const std::function<void()>& action)
    {
        QString text;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        poll.start(10);
        action();
        return text;
    }

    fw::MainWindow* form = nullptr;
};
