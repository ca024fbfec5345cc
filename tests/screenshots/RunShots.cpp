// The way from the clip to the output: the main window with its output
// choices set, the grabbing window mid-grab, the effects chooser out beside
// the main window.
#include "tests/screenshots/Shots.h"

#include "app/windows/EffectsForm.h"
#include "app/windows/MainForm.h"
#include "app/windows/Startup.h"
#include "app/windows/WaitForm.h"

#include <QPainter>
#include <QCoreApplication>
#include <QEnterEvent>

namespace fw::shots {
namespace {

// The windows with the sample clip open and a few choices made.
void windowsWithSample()
{
    if (!Form1)
        createWindows();
    if (Form1->clip.sourcePath.empty())
        Form1->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
}

const bool added = [] {
    add(QStringLiteral("main-window-choices"), [] {
        windowsWithSample();
        Form1->show();
        Form1->ComboBox2->setCurrentIndex(1);
        Form1->pic_width->setValue(320);
        Form1->ComboBox1->setCurrentIndex(0);
        Form1->IPS->setValue(2.5);
        Form1->row_info->setValue(3);
        Form1->col_info->setValue(4);
        Form1->showEffect(3);
        Form1->redrawPreview();
        return render(Form1);
    });
    add(QStringLiteral("grabbing"), [] {
        windowsWithSample();
        Form1->show();
        QImage image;
        auto connection = QObject::connect(Form_wait->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
            if (image.isNull() && value * 5 >= Form_wait->ProgressBar1->maximum() * 2) {
                image = render(Form_wait);
                Form_wait->Button1Click();
            }
        });
        Form_wait->exec();
        QObject::disconnect(connection);
        return image;
    });
    add(QStringLiteral("effects-chooser"), [] {
        windowsWithSample();
        Form1->show();
        Form1->move(40, 40);
        Form1->VekButton1Click();
        // Hovering one effect, as when the user is about to pick it.
        ui::TVekButton* hovered = Form3->effectButtons[2];
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QCoreApplication::sendEvent(hovered, &enter);
        while (hovered->fadingIn())
            hovered->FadeStep();
        const QImage main = render(Form1);
        const QImage chooser = render(Form3);
        const QPoint offset = Form3->pos() - Form1->pos();
        QImage both(offset.x() + chooser.width(), std::max(main.height(), offset.y() + chooser.height()),
                    QImage::Format_ARGB32);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(offset, chooser);
        painter.end();
        Form3->close();
        return both;
    });
    return true;
}();

} // namespace
} // namespace fw::shots
