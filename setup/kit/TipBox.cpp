#include "setup/kit/TipBox.h"

#include "setup/kit/PageParts.h"

#include <QFile>
#include <QAbstractButton>
#include <QTimer>

namespace fw::install {
namespace {

void answerForTest(QMessageBox& box, const QString& log)
{
    QFile file(log);
    if (file.open(QIODevice::Append)) {
        QString text = box.text();
        text.replace('\n', '|');
        file.write((box.windowTitle() + '\t' + text + '\n').toUtf8());
    }
    const QString wanted = qEnvironmentVariable("FW_TEST_ANSWER", "Yes");
    const auto named = wanted == "No" ? QMessageBox::No : wanted == "Ok" ? QMessageBox::Ok : QMessageBox::Yes;
    QAbstractButton* button = box.button(named);
    if (!button && !box.buttons().isEmpty())
        button = box.buttons().first();
    QTimer::singleShot(0, &box, [button] {
        if (button)
            button->click();
    });
}

} // namespace

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, QString(text).replace('\r', '\n'), buttons, parent);
    box.setFont(windowFont()); // the windows' own size, not the desktop's larger default
    const QString log = qEnvironmentVariable("FW_TEST_MESSAGES");
    if (!log.isEmpty())
        answerForTest(box, log);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace fw::install
