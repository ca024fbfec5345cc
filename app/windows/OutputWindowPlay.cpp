// The output window's play row: reverse, bounce and the pause on the last
// image, under the strip whose frames they reorder.
#include "app/core/DelayText.h"
#include "app/core/NumberText.h"
#include "app/core/PlayOrder.h"
#include "app/windows/OutputWindow.h"
#include "ui/Fonts.h"

#include <QMessageBox>

namespace fw {

void OutputWindow::buildPlayRow()
{
    reverseCheck = new QCheckBox(QStringLiteral("Reverse"), this);
    reverseCheck->setObjectName(QStringLiteral("reverseCheck"));
    reverseCheck->setToolTip(QStringLiteral("Play the frames backwards (stills: numbered from the last)"));
    bounceCheck = new QCheckBox(QStringLiteral("Bounce"), this);
    bounceCheck->setObjectName(QStringLiteral("bounceCheck"));
    bounceCheck->setToolTip(QStringLiteral("Play forwards, then backwards"));
    auto* pauseLabel = new QLabel(QStringLiteral("End pause (Sec.):"), this);
    endPauseEdit = new QLineEdit(QStringLiteral("0"), this);
    endPauseEdit->setObjectName(QStringLiteral("endPauseEdit"));
    endPauseEdit->setToolTip(QStringLiteral("How long the last frame stays before the animation starts again"));
    int x = 30;
    for (QWidget* control : std::initializer_list<QWidget*>{reverseCheck, bounceCheck, pauseLabel}) {
        control->setFont(ui::sansFont(13));
        control->adjustSize();
        control->move(x, 296);
        x += control->width() + 10;
    }
    endPauseEdit->setGeometry(x - 6, 295, 44, 20);
    connect(endPauseEdit, &QLineEdit::editingFinished, this, &OutputWindow::onEndPauseEdited);
    connect(reverseCheck, &QCheckBox::toggled, this, &OutputWindow::restartPreviewPass);
    connect(bounceCheck, &QCheckBox::toggled, this, &OutputWindow::restartPreviewPass);
}

void OutputWindow::restartPreviewPass()
{
    // The preview starts its pass again in the new order, and a pause it was
    // holding the last frame for ends.
    previewIndex = 0;
    previewTimer.setInterval(previewIntervalMs(delayEdit->text().toStdString()));
}

void OutputWindow::onEndPauseEdited()
{
    const auto seconds = parseEndPause(endPauseEdit->text().toStdString());
    if (!seconds) {
        // The field goes back to its last good value.
        endPauseEdit->setText(QString::fromStdString(writeNumber(endPauseSeconds_)));
        QMessageBox::warning(this, QStringLiteral("Framewright"),
                             QStringLiteral("The end pause is a number of seconds from 0 to 655.35."));
        return;
    }
    if (*seconds != endPauseSeconds_) {
        endPauseSeconds_ = *seconds;
        restartPreviewPass();
    }
}

PlayOrder OutputWindow::playOrder() const
{
    return {reverseCheck->isChecked(), bounceCheck->isChecked(), endPauseSeconds_};
}

void OutputWindow::showPlayOrder(const PlayOrder& order)
{
    reverseCheck->setChecked(order.reverse);
    bounceCheck->setChecked(order.bounce);
    endPauseSeconds_ = order.endPauseSeconds;
    endPauseEdit->setText(QString::fromStdString(writeNumber(order.endPauseSeconds)));
}

}  // namespace fw
