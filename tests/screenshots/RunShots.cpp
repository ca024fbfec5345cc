// The way from the clip to the output: the main window with its output
// choices set, the grabbing window mid-grab, the effects chooser out beside
// the main window.
#include "tests/screenshots/Shots.h"

#include "app/windows/EffectsChooser.h"
#include "app/windows/MainWindow.h"
#include "app/windows/Startup.h"
#include "app/windows/GrabProgressDialog.h"

#include <QPainter>
#include <QCoreApplication>
#include <QEnterEvent>

namespace fw::shots {
namespace {

// The windows with the sample clip open and a few choices made.
void windowsWithSample()
{
    ensureWindows();
    if (mainWindow->clip.sourcePath.empty())
        mainWindow->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
}

const bool added = [] {
    add(QStringLiteral("main-window-choices"), [] {
        windowsWithSample();
        mainWindow->show();
        mainWindow->sizeModeCombo->setCurrentIndex(1);
        mainWindow->widthSpin->setValue(320);
        mainWindow->filterCombo->setCurrentIndex(0);
        mainWindow->rateSpin->setValue(2.5);
        mainWindow->rowsSpin->setValue(3);
        mainWindow->columnsSpin->setValue(4);
        mainWindow->showEffect(3);
        mainWindow->redrawPreview();
        return render(mainWindow);
    });
    // The widest values the controls must show whole: four-digit sizes and
    // rates, three-digit grids and the longest items of the lists.
    add(QStringLiteral("main-window-widest-values"), [] {
        windowsWithSample();
        mainWindow->show();
        mainWindow->constrainCheck->setChecked(false);
        mainWindow->onConstrainClicked();
        mainWindow->widthSpin->setValue(1920);
        mainWindow->heightSpin->setValue(1080);
        mainWindow->filterCombo->setCurrentIndex(2);
        mainWindow->rateSpin->setValue(9999);
        mainWindow->rowsSpin->setValue(100);
        mainWindow->columnsSpin->setValue(100);
        mainWindow->spacingSpin->setValue(100);
        mainWindow->showEffect(1);
        return render(mainWindow);
    });
    add(QStringLiteral("grabbing"), [] {
        windowsWithSample();
        mainWindow->show();
        QImage image;
        auto connection = QObject::connect(grabProgressDialog->progressBar, &QProgressBar::valueChanged, [&](int value) {
            if (image.isNull() && value * 5 >= grabProgressDialog->progressBar->maximum() * 2) {
                image = render(grabProgressDialog);
                grabProgressDialog->onCancelClicked();
            }
        });
        grabProgressDialog->exec();
        QObject::disconnect(connection);
        return image;
    });
    add(QStringLiteral("effects-chooser"), [] {
        windowsWithSample();
        mainWindow->show();
        mainWindow->move(40, 40);
        mainWindow->onEffectClicked();
        // Hovering one effect, as when the user is about to pick it.
        ui::SkinButton* hovered = effectsChooser->effectButtons[2];
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QCoreApplication::sendEvent(hovered, &enter);
        while (hovered->fadingIn())
            hovered->fadeStep();
        const QImage main = render(mainWindow);
        const QImage chooser = render(effectsChooser);
        const QPoint offset = effectsChooser->pos() - mainWindow->pos();
        QImage both(offset.x() + chooser.width(), std::max(main.height(), offset.y() + chooser.height()),
                    QImage::Format_ARGB32);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(offset, chooser);
        painter.end();
        effectsChooser->close();
        return both;
    });
    return true;
}();

} // namespace
} // namespace fw::shots
