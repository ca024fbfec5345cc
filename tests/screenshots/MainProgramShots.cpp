// The main program's windows: the main window, the splash, the about window,
// the message box in each mode, and the help viewer.
#include "tests/screenshots/Shots.h"

#include "app/windows/HelpFile.h"
#include "app/windows/MainForm.h"
#include "app/windows/SplashForm.h"
#include "app/windows/Startup.h"
#include "ui/AboutForm.h"
#include "ui/Skin.h"
#include "ui/SureForm.h"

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

// Builds the windows once, the way the program does at start.
void ensureWindows()
{
    if (!Form1)
        createWindows();
}

QImage messageBox(std::int32_t mode, const QString& text)
{
    ensureWindows();
    sure_mode = mode;
    sure_text = text;
    sure_Form->FormActivate();
    QImage image = render(sure_Form);
    sure_Form->hide();
    return image;
}

// The main window with the sample clip open.
void openSample()
{
    ensureWindows();
    if (!Form1->clip.loaded())
        Form1->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
}

const bool added = [] {
    add(QStringLiteral("main-window-clip"), [] {
        openSample();
        return render(Form1);
    });
    add(QStringLiteral("main-window-playing"), [] {
        openSample();
        Form1->show();
        Form1->STOP_BUTTONClick();  // from the range's start, wherever an earlier shot (a grab) left it
        QImage image;
        // Caught a second into playback, then paused where it stands; the
        // timer goes with this shot should playback end first.
        QTimer catcher;
        catcher.setSingleShot(true);
        QObject::connect(&catcher, &QTimer::timeout, [&image] {
            image = render(Form1);
            Form1->PAUSE_BUTTONClick();
        });
        catcher.start(1000);
        Form1->PLAY_BUTTONClick();
        return image;
    });
    add(QStringLiteral("main-window-range"), [] {
        openSample();
        Form1->show();
        // Markers dropped at about a fifth and four fifths of the track.
        Form1->Panel1->move(323, Form1->Panel1->y());
        Form1->dropMarker(Form1->Panel1);
        Form1->Panel2->move(448, Form1->Panel2->y());
        Form1->dropMarker(Form1->Panel2);
        Form1->updateRangeStrip();
        Form1->PaintBox1MouseDown(120);
        return render(Form1);
    });
    add(QStringLiteral("main-window"), [] {
        ensureWindows();
        return render(Form1);
    });
    add(QStringLiteral("main-window-hover"), [] {
        ensureWindows();
        QImage image = render(Form1);
        // The Run button as it looks once the pointer has rested on it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(Form1->RUN_BUTTON, &enter);
        while (Form1->RUN_BUTTON->fadingIn())
            Form1->RUN_BUTTON->FadeStep();
        QCoreApplication::sendEvent(Form1->HELP_BUTTON, &enter);
        while (Form1->HELP_BUTTON->fadingIn())
            Form1->HELP_BUTTON->FadeStep();
        image = render(Form1);
        QEvent leave(QEvent::Leave);
        for (auto* button : {Form1->RUN_BUTTON, Form1->HELP_BUTTON}) {
            QCoreApplication::sendEvent(button, &leave);
            while (button->fadingOut())
                button->FadeStep();
        }
        return image;
    });
    add(QStringLiteral("splash"), [] {
        ensureWindows();
        logo_flash->setWindowOpacity(1.0);
        QImage image = render(logo_flash);
        logo_flash->Timer1.stop();
        logo_flash->hide();
        return image;
    });
    add(QStringLiteral("about"), [] {
        ensureWindows();
        QImage image = render(about_form);
        about_form->hide();
        return image;
    });
    add(QStringLiteral("message-ok-cancel"), [] {
        return messageBox(0, QStringLiteral("     Do you want to stop the output?"));
    });
    add(QStringLiteral("message-ok"), [] {
        return messageBox(1, QStringLiteral("       Can not be recognize the video format!"));
    });
    add(QStringLiteral("message-overwrite"), [] {
        return messageBox(2, QStringLiteral("  The file already exists:\r  clip_0001.gif\r  Do you want to overwrite it?"));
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
    add(QStringLiteral("help-viewer"), [] {
        ensureWindows();
        const QString file = findHelpFile(Form1->appDir);
        if (file.isEmpty())
            return QImage();
        Form1->HELP_BUTTONClick();
        QImage image = render(Form1->helpViewer());
        Form1->helpViewer()->hide();
        return image;
    });
    return true;
}();

} // namespace
} // namespace fw::shots
