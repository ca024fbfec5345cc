// Answers modal questions from a timer, the way a user would, and keeps what
// they said: the program's message box (by one of its buttons) and the
// platform's plain message box (by its default button).
#pragma once

#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace fw::test {

class BoxAnswerer {
public:
    explicit BoxAnswerer(ui::SkinImage* MessageBox::*button)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            if (!messageBox->isVisible() || QApplication::activeModalWidget() != messageBox)
                return;
            texts.push_back(sure_text.toStdString());
            QTest::mousePress(messageBox->*button, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseRelease(messageBox->*button, Qt::LeftButton, {}, QPoint(10, 10));
        });
        timer_.start(20);
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

class MessageAnswerer {
public:
    MessageAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts.push_back(box->text().toStdString());
            box->accept();
        });
        timer_.start(20);
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

}  // namespace fw::test
