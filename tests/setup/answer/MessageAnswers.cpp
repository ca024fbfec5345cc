/*
 * Puts one event filter on the application, which notices each message box as it shows, logs it
 * and queues a click on the wanted button. The environment is read anew for each box, so a test
 * can change the answer between two of them.
 */
#include "tests/setup/answer/MessageAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace fw::test {
namespace {

void answer(QMessageBox* box, const QString& log)
{
    QFile file(log);
    if (file.open(QIODevice::Append)) {
        QString text = box->text();
        text.replace('\n', '|');
        file.write((box->windowTitle() + '\t' + text + '\n').toUtf8());
    }
    const QString wanted = qEnvironmentVariable("FW_TEST_ANSWER", "Yes");
    const auto named = wanted == "No" ? QMessageBox::No : wanted == "Ok" ? QMessageBox::Ok : QMessageBox::Yes;
    // Null when the box has no such button; the guarded pointer also turns null if the button is
    // destroyed before the queued click.
    QPointer<QAbstractButton> button = box->button(named);
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    // Clicked once the box runs its own loop, as a user would.
    QTimer::singleShot(0, box, [button] {
        if (button)
            button->click();
    });
}

class Answerer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            const QString log = qEnvironmentVariable("FW_TEST_MESSAGES");
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && !log.isEmpty())
                answer(box, log);
        }
        return false;
    }
};

} // namespace

void answerMessageBoxes()
{
    // Makes further calls do nothing, as a second filter would log and answer each box twice.
    static Answerer* answerer = nullptr;
    if (answerer)
        return;
    answerer = new Answerer(qApp);
    qApp->installEventFilter(answerer);
}

} // namespace fw::test
