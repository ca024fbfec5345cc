// The main program's windows: the main window, the splash, the about window,
// the message box in each mode, and the help viewer.
#include "tests/screenshots/Shots.h"

#include "app/windows/HelpFile.h"
#include "app/windows/MainWindow.h"
#include "app/windows/SplashScreen.h"
#include "app/windows/Startup.h"
#include "ui/AboutWindow.h"
#include "ui/Skin.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace fw::shots {
namespace {

QImage messageBoxShot(std::int32_t mode, const QString& text)
{
    ensureWindows();
    sure_mode = mode;
    sure_text = text;
    messageBox->prepareAnswers();
    QImage image = render(messageBox);
    messageBox->hide();
    return image;
}

// The main window with the sample clip open.
void openSample()
{
    ensureWindows();
    if (!mainWindow->clip.loaded())
        mainWindow->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
}

const bool added = [] {
    add(QStringLiteral("main-window-clip"), [] {
        openSample();
        return render(mainWindow);
    });
    add(QStringLiteral("main-window-playing"), [] {
        openSample();
        mainWindow->show();
        mainWindow->onStopClicked();  // from the range's start, wherever an earlier shot (a grab) left it
        QImage image;
        // Caught a second into playback, then paused where it stands; the
        // timer goes with this shot should playback end first.
        QTimer catcher;
        catcher.setSingleShot(true);
        QObject::connect(&catcher, &QTimer::timeout, [&image] {
            image = render(mainWindow);
            mainWindow->onPauseClicked();
        });
        catcher.start(1000);
        mainWindow->onPlayClicked();
        return image;
    });
    add(QStringLiteral("main-window-range"), [] {
        openSample();
        mainWindow->show();
        // Markers dropped at about a fifth and four fifths of the track.
        mainWindow->startMarker->move(323, mainWindow->startMarker->y());
        mainWindow->dropMarker(mainWindow->startMarker);
        mainWindow->endMarker->move(448, mainWindow->endMarker->y());
        mainWindow->dropMarker(mainWindow->endMarker);
        mainWindow->updateRangeStrip();
        mainWindow->onSeekBarPressed(120);
        return render(mainWindow);
    });
    add(QStringLiteral("main-window"), [] {
        ensureWindows();
        return render(mainWindow);
    });
    add(QStringLiteral("main-window-hover"), [] {
        ensureWindows();
        QImage image = render(mainWindow);
        // The Run button as it looks once the pointer has rested on it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(mainWindow->runButton, &enter);
        while (mainWindow->runButton->fadingIn())
            mainWindow->runButton->fadeStep();
        QCoreApplication::sendEvent(mainWindow->helpButton, &enter);
        while (mainWindow->helpButton->fadingIn())
            mainWindow->helpButton->fadeStep();
        image = render(mainWindow);
        QEvent leave(QEvent::Leave);
        for (auto* button : {mainWindow->runButton, mainWindow->helpButton}) {
            QCoreApplication::sendEvent(button, &leave);
            while (button->fadingOut())
                button->fadeStep();
        }
        return image;
    });
    add(QStringLiteral("splash"), [] {
        ensureWindows();
        splashScreen->setWindowOpacity(1.0);
        QImage image = render(splashScreen);
        splashScreen->fadeTimer.stop();
        splashScreen->hide();
        return image;
    });
    add(QStringLiteral("about"), [] {
        ensureWindows();
        QImage image = render(aboutWindow);
        aboutWindow->hide();
        return image;
    });
    add(QStringLiteral("message-ok-cancel"), [] {
        return messageBoxShot(0, QStringLiteral("     Do you want to stop the output?"));
    });
    add(QStringLiteral("message-ok"), [] {
        return messageBoxShot(1, QStringLiteral("       Can not be recognize the video format!"));
    });
    add(QStringLiteral("message-overwrite"), [] {
        return messageBoxShot(2, QStringLiteral("  The file already exists:\r  clip_0001.gif\r  Do you want to overwrite it?"));
    });
    // The longest question of fitting a GIF under a size limit.
    add(QStringLiteral("message-over-the-limit"), [] {
        return messageBoxShot(0, QStringLiteral("The GIF cannot be made smaller than 123.45 KB,\rover the limit of 100 KB.\r"
                                                "Write it anyway?"));
    });
    add(QStringLiteral("effects-art"), [] {
        // The effects chooser's artwork, laid out as that window places it:
        // buttons 192 x 40 at x 8 from y 36, one of them hovered.
        static const char* const names[] = {"None",    "Black/White", "GrayScale", "Emboss",
                                            "Invert",  "Blur",        "Sharpen",   "Noise",
                                            "Brighten", "Red",        "Green",     "Blue"};
        QImage image = ui::skin::effectsBackground();
        QPainter painter(&image);
        for (int tag = 0; tag < 12; ++tag) {
            const QImage strip = ui::skin::effectButtonStrip(tag, QLatin1String(names[tag]));
            const int face = tag == 4 ? 1 : 0;
            painter.drawImage(QPoint(8, 36 + 40 * tag), strip, QRect(face * 192, 0, 192, 40));
        }
        painter.drawImage(QPoint(149, 1), ui::skin::closeStrip(), QRect(0, 0, 56, 22));
        return image;
    });
    add(QStringLiteral("skin-controls"), [] {
        // The standard controls the later windows use, in the skin's style.
        QWidget panel;
        panel.setStyleSheet(QStringLiteral("QWidget#panel { background: #fbfcfe; }"));
        panel.setObjectName(QStringLiteral("panel"));
        auto* grid = new QGridLayout(&panel);
        auto* gauge = new QProgressBar;
        gauge->setValue(62);
        auto* track = new QSlider(Qt::Horizontal);
        track->setRange(1, 100);
        track->setValue(80);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Animated GIF"), QStringLiteral("JPEG")});
        auto* spin = new QDoubleSpinBox;
        spin->setValue(0.1);
        auto* disabled = new QComboBox;
        disabled->addItem(QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        grid->addWidget(new QLabel(QStringLiteral("Current Progress :")), 0, 0);
        grid->addWidget(gauge, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Quality :")), 1, 0);
        grid->addWidget(track, 1, 1);
        grid->addWidget(combo, 2, 0);
        grid->addWidget(spin, 2, 1);
        grid->addWidget(disabled, 3, 0);
        panel.resize(360, 150);
        return render(&panel);
    });
    // The first page, and the pages with the most text and tables.
    for (const char* page : {"", "converter", "troubleshooting"}) {
        const QString name = *page ? QStringLiteral("help-viewer-") + page : QStringLiteral("help-viewer");
        add(name, [page = QString::fromLatin1(page)] {
            ensureWindows();
            if (findHelpFile(mainWindow->appDir).isEmpty())
                return QImage();
            mainWindow->onHelpClicked();
            if (!page.isEmpty())
                mainWindow->helpViewer()->showPage("/" + page + ".html");
            QImage image = render(mainWindow->helpViewer());
            mainWindow->helpViewer()->hide();
            return image;
        });
    }
    return true;
}();

} // namespace
} // namespace fw::shots
