// Answers modal questions from a timer, the way a user would, and keeps what
// they said: the program's message box (by one of its buttons), the
// platform's plain message box (by its default button), or whatever modal
// window comes next.
#pragma once

#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace fw::test {

// Runs `answer` once on the next modal window to appear (looked for on a
// timer, so a question shown after other work still gets its answer).
inline void whenModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

class BoxAnswerer {
public:
    using Button = ui::SkinImage* MessageBox::*;
    // Presses `button` on every question.
    explicit BoxAnswerer(Button button) : BoxAnswerer([button](const QString&) { return button; }) {}
    // Presses the button `choose` picks for the question's text.
    explicit BoxAnswerer(std::function<Button(const QString&)> choose)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, choose] {
            if (!messageBox->isVisible() || QApplication::activeModalWidget() != messageBox)
                return;
            texts.push_back(sure_text.toStdString());
            const Button button = choose(sure_text);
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
