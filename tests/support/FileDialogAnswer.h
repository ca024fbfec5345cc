// Answers the next file dialog from a timer, the way a user types a name into
// it and presses its button.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace fw::test {

// `look` sees the dialog once (its title, filters). The name is typed and the dialog
// accepted on every tick until it has closed, then `then` runs (to set up the next answer).
// The name goes into the name edit itself: the dialog's selectFile leaves that edit alone
// while it has the focus, and when the dialog gets the focus depends on the load.
inline void whenFileDialog(const QString& name, std::function<void(QFileDialog*)> look = {},
                           std::function<void()> then = {})
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    struct State { QPointer<QFileDialog> dialog; bool found = false; };
    auto state = std::make_shared<State>();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!state->found) {
            if (!dialog)
                return;
            state->found = true;
            state->dialog = dialog;
            if (look)
                look(dialog);
        }
        if (dialog && dialog == state->dialog) {
            dialog->selectFile(name);
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(name);
            static_cast<QDialog*>(dialog)->accept();
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (then)
            then();
    });
    timer->start();
}

}  // namespace fw::test
