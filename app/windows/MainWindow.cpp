#include "app/windows/MainWindow.h"

#include "app/core/ProgramFolder.h"
#include "app/windows/FrameImage.h"
#include "app/windows/HelpFile.h"
#include "platform/shell/DesktopOpen.h"
#include "ui/AboutWindow.h"
#include "ui/BorderlessDialog.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace fw {

MainWindow* mainWindow = nullptr;

namespace {

using ui::skin::Glyph;
using ui::skin::Tone;

ui::SkinButton* makeButton(QWidget* parent, const char* name, QRect place, const QImage& strip)
{
    auto* button = new ui::SkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPicture(strip);
    button->move(place.topLeft());
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, bool muted = false)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ui::sansFont(15));
    if (muted)
        label->setStyleSheet(QStringLiteral("color: #6b7a8c;"));
    label->move(x, y);
    label->adjustSize();
    return label;
}

template <class Spin>
Spin* makeSpin(QWidget* parent, const char* name, QRect place, double low, double high, double value)
{
    auto* spin = new Spin(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setValue(value);
    spin->setGeometry(place);
    return spin;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Framewright"));
    setFixedSize(805, 546);
    setFont(ui::sansFont(15));
    setStyleSheet(ui::skin::styleSheet());

    faceImage = new ui::SkinImage(this);
    faceImage->setObjectName(QStringLiteral("faceImage"));
    faceImage->setPicture(ui::skin::mainFace());
    faceImage->setGeometry(0, 0, 805, 546);
    connect(faceImage, &ui::SkinImage::mousePressed, this, [this] {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
    });

    messageFaceSheet = new ui::SkinImage(this);
    messageFaceSheet->setPicture(ui::skin::faceSheet());
    messageFaceSheet->hide();

    // Rounded outline: (0, 0)-(width + 1, height + 1) with 9 x 9 corners.
    setMask(ui::roundedRegion(QPoint(0, 0), size() + QSize(1, 1)));

    appDir = QCoreApplication::applicationDirPath();
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    addresses = ProductAddresses::fromSetupIni(appDir);
    lastOutputPath.clear();
    clip.appDir = appDir.toStdString();
    video.setFrameSink([this](const FrameBitmap& frame) { showFrame(frame); });

    buildShellButtons();
    buildSourceArea();
    buildTransportRow();
    buildTimeline();
    buildOutputChoices();
    buildCropAndSpeed();
    connectOutputChoices();
    connectClipHandlers();

    // Marker drags, the key preview and file drops are seen for every
    // control of the window, before the control itself sees them.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    hookInstalled_ = true;
}

MainWindow::~MainWindow()
{
    if (helpViewer_)
        delete helpViewer_;
}

void MainWindow::buildShellButtons()
{
    minimizeButton = makeButton(this, "minimizeButton", {708, 1, 39, 27},
                            ui::skin::buttonStrip({39, 27}, QStringLiteral("_"), Glyph::None, Tone::Title));
    exitButton = makeButton(this, "exitButton", {747, 1, 49, 27},
                             ui::skin::buttonStrip({49, 27}, {}, Glyph::None, Tone::Close));
    struct Footer { ui::SkinButton*& button; const char* name; int left; const char* caption; };
    for (const Footer& f : {Footer{helpButton, "helpButton", 15, "Help"},
                            Footer{aboutButton, "aboutButton", 87, "About"},
                            Footer{homeButton, "homeButton", 159, "Home"},
                            Footer{emailButton, "emailButton", 231, "E-mail"}})
        f.button = makeButton(this, f.name, {f.left, 500, 67, 21},
                              ui::skin::buttonStrip({67, 21}, QLatin1String(f.caption), Glyph::None, Tone::Footer));
    showOutputButton = makeButton(this, "showOutputButton", {427, 501, 30, 21},
                            ui::skin::buttonStrip({30, 21}, {}, Glyph::Folder, Tone::Footer));
    showOutputButton->setToolTip(QStringLiteral("Show the last output file"));
    showOutputButton->setEnabled(false);

    connect(minimizeButton, &ui::SkinButton::clicked, this, &MainWindow::onMinimizeClicked);
    connect(exitButton, &ui::SkinButton::clicked, this, &MainWindow::onExitClicked);
    connect(helpButton, &ui::SkinButton::clicked, this, &MainWindow::onHelpClicked);
    connect(aboutButton, &ui::SkinButton::clicked, this, &MainWindow::onAboutClicked);
    connect(homeButton, &ui::SkinButton::clicked, this, &MainWindow::onHomeClicked);
    connect(emailButton, &ui::SkinButton::clicked, this, &MainWindow::onEmailClicked);
    connect(showOutputButton, &ui::SkinButton::clicked, this, &MainWindow::onShowOutputClicked);
}

void MainWindow::buildSourceArea()
{
    openButton = makeButton(this, "openButton", {22, 42, 126, 26},
                             ui::skin::buttonStrip({126, 26}, QStringLiteral("Load Video"), Glyph::Folder));
    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QStringLiteral("pathEdit"));
    pathEdit->setReadOnly(true);
    pathEdit->setGeometry(160, 44, 332, 22);
    pathEdit->setText(QStringLiteral("Please click \"Load Video\" to start."));
    pathEdit->setStyleSheet(QStringLiteral("color: #8a96a3;"));
    pathEdit->installEventFilter(this);

    // Clip facts in two columns under the panel's heading, each caption over
    // its value so the long time texts have the column's whole width.
    struct Fact { QLabel*& value; const char* caption; int x; int y; };
    for (const Fact& f : {Fact{durationLabel, "Duration:", 534, 63}, Fact{frameCountLabel, "Total frames:", 534, 97},
                          Fact{workAreaLabel, "Work Area:", 534, 131}, Fact{sizeLabel, "Size:", 662, 63},
                          Fact{aspectLabel, "Aspect:", 662, 97}, Fact{frameRateLabel, "Frame Rate:", 662, 131}}) {
        QLabel* caption = makeLabel(this, QLatin1String(f.caption), f.x, f.y, true);
        caption->setFont(ui::sansFont(13));
        caption->adjustSize();
        f.value = makeLabel(this, QStringLiteral("-"), f.x, f.y + 15);
        f.value->setFixedWidth(122);
    }
}

void MainWindow::buildTransportRow()
{
    previewPanel = new QFrame(this);
    previewPanel->setObjectName(QStringLiteral("previewPanel"));
    previewPanel->setGeometry(24, 84, 478, 319);
    previewPanel->setStyleSheet(QStringLiteral("background: black;"));
    previewImage = new ui::SkinImage(previewPanel);
    previewImage->setObjectName(QStringLiteral("previewImage"));
    previewImage->setGeometry(0, 0, 478, 321);
    previewImage->setCursor(Qt::PointingHandCursor);

    struct Transport { ui::SkinButton*& button; const char* name; int left; Glyph glyph; const char* hint; };
    for (const Transport& t : {Transport{playButton, "playButton", 34, Glyph::Play, "Play"},
                               Transport{pauseButton, "pauseButton", 74, Glyph::Pause, "Pause"},
                               Transport{stopButton, "stopButton", 114, Glyph::Stop, "Stop"},
                               Transport{previousButton, "previousButton", 154, Glyph::Prev, "Previous frame"},
                               Transport{nextButton, "nextButton", 194, Glyph::Next, "Next frame"},
                               Transport{captureButton, "captureButton", 234, Glyph::Capture, "Capture"}}) {
        t.button = makeButton(this, t.name, {t.left, 423, 34, 31}, ui::skin::buttonStrip({34, 31}, {}, t.glyph));
        t.button->setToolTip(QLatin1String(t.hint));
        t.button->setEnabled(false);
    }
}

void MainWindow::buildOutputChoices()
{
    // The controls of the output choices with their designed values; the
    // rules that tie them together arrive with the output geometry work.
    makeLabel(this, QStringLiteral("Output Size:"), 534, 210);
    sizeModeCombo = new QComboBox(this);
    sizeModeCombo->setObjectName(QStringLiteral("sizeModeCombo"));
    sizeModeCombo->addItems({QStringLiteral("Original Size"), QStringLiteral("User-defined")});
    sizeModeCombo->setGeometry(640, 207, 142, 22);

    makeLabel(this, QStringLiteral("Width:"), 534, 238);
    widthSpin = makeSpin<QSpinBox>(this, "widthSpin", {584, 235, 70, 22}, 0, 10000, 0);
    makeLabel(this, QStringLiteral("Height:"), 664, 238);
    heightSpin = makeSpin<QSpinBox>(this, "heightSpin", {712, 235, 70, 22}, 0, 10000, 0);

    constrainCheck = new QCheckBox(QStringLiteral("Constrain Proportion"), this);
    constrainCheck->setObjectName(QStringLiteral("constrainCheck"));
    constrainCheck->setChecked(true);
    // Wide enough for the locked ratio the caption gains.
    constrainCheck->setGeometry(534, 262, 248, 22);

    makeLabel(this, QStringLiteral("Interpolation Option for resize:"), 534, 290);
    filterCombo = new QComboBox(this);
    filterCombo->setObjectName(QStringLiteral("filterCombo"));
    filterCombo->addItems({QStringLiteral("Smooth"), QStringLiteral("Sharpen"), QStringLiteral("Sawtooth")});
    filterCombo->setCurrentIndex(1);
    filterCombo->setGeometry(534, 309, 120, 22);

    makeLabel(this, QStringLiteral("Images per sec."), 534, 343);
    rateSpin = makeSpin<QDoubleSpinBox>(this, "rateSpin", {640, 340, 80, 22}, 0.1, 10000, 1);
    rateSpin->setSingleStep(0.5);
    rateSpin->setDecimals(1);
    // The estimate ("Total about:26 frames.") gets a line of its own under the rate.
    totalLabel = makeLabel(this, QStringLiteral("-"), 534, 364, true);
    totalLabel->setFixedWidth(248);

    generalRadio = new QRadioButton(QStringLiteral("General"), this);
    generalRadio->setObjectName(QStringLiteral("generalRadio"));
    generalRadio->setChecked(true);
    generalRadio->move(534, 386);
    generalRadio->adjustSize();
    tvWallRadio = new QRadioButton(QStringLiteral("TV Wall"), this);
    tvWallRadio->setObjectName(QStringLiteral("tvWallRadio"));
    tvWallRadio->move(640, 386);
    tvWallRadio->adjustSize();

    // Row, Col and Space share the panel's width: each label as wide as its
    // text, the three fields alike in what is left, their numbers a little
    // smaller, so three digits show whole.
    {
        QLabel* labels[] = {makeLabel(this, QStringLiteral("Row:"), 534, 411),
                            makeLabel(this, QStringLiteral("Col:"), 534, 411),
                            makeLabel(this, QStringLiteral("Space:"), 534, 411)};
        QSpinBox** spins[] = {&rowsSpin, &columnsSpin, &spacingSpin};
        const char* names[] = {"rowsSpin", "columnsSpin", "spacingSpin"};
        const int values[] = {5, 5, 8};
        constexpr int kLeft = 534, kRight = 786, kLabelGap = 1, kGroupGap = 3;
        int labelsWidth = 0;
        for (QLabel* label : labels)
            labelsWidth += label->width();
        const int spinWidth = (kRight - kLeft - labelsWidth - 3 * kLabelGap - 2 * kGroupGap) / 3;
        int x = kLeft;
        for (int i = 0; i < 3; ++i) {
            labels[i]->move(x, 411);
            x += labels[i]->width() + kLabelGap;
            *spins[i] = makeSpin<QSpinBox>(this, names[i], {x, 408, spinWidth, 22}, i == 2 ? 0 : 1, 10000, values[i]);
            (*spins[i])->setFont(ui::sansFont(13));
            x += spinWidth + kGroupGap;
        }
    }
    // Narrow arrows and margins leave the numbers room: four-digit sizes
    // (1920 x 1080) and rates show whole in the fields the panel has.
    for (QAbstractSpinBox* spin : std::initializer_list<QAbstractSpinBox*>{widthSpin, heightSpin, rateSpin, rowsSpin,
                                                                         columnsSpin, spacingSpin})
        spin->setStyleSheet(QStringLiteral(
            "QSpinBox, QDoubleSpinBox { padding-right: 11px; padding-left: 1px; } "
            "QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button "
            "{ width: 10px; }"));

    effectButton = makeButton(this, "effectButton", {534, 440, 96, 28},
                            ui::skin::buttonStrip({96, 28}, QStringLiteral("Effect"), Glyph::Effects));
    effectIcon = new ui::SkinImage(this);
    effectIcon->setObjectName(QStringLiteral("effectIcon"));
    effectIcon->stretch = true;
    effectIcon->setPicture(ui::skin::effectIcon(0));
    effectIcon->setGeometry(640, 444, 20, 20);
    effectNameLabel = makeLabel(this, QStringLiteral("None"), 666, 446);
    effectNameLabel->setFixedWidth(116);

    // The primary command sits at the right end of the bottom row.
    runButton = makeButton(this, "runButton", {683, 495, 108, 43},
                            ui::skin::buttonStrip({108, 43}, QStringLiteral("Run"), Glyph::Play, Tone::Action));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close always goes ahead. A playback loop or a seek may be running
    // further down the stack: they end at their next check, and the decoder
    // itself goes with the window, once nothing can use it any more.
    clip.playStopped = true;
    clip.seekAbort = true;
    playbackTimer->stop();
    if (hookInstalled_) {
        qApp->removeEventFilter(this);
        hookInstalled_ = false;
    }
    frameList.clear();
    if (helpViewer_)
        helpViewer_->close();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (hookEvent(watched, event) || keyPreview(watched, event) || fileDrop(watched, event))
        return true;
    if (watched == pathEdit && event->type() == QEvent::KeyPress) {
        onPathKeyPressed();
        return true;
    }
    // Tab only moves the focus; any other key starts a size of the user's own.
    if ((watched == widthSpin || watched == heightSpin) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            onSizeKeyPressed();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::onMinimizeClicked() { showMinimized(); }

void MainWindow::onExitClicked() { close(); }

void MainWindow::onHelpClicked()
{
    const QString file = findHelpFile(QString::fromStdString(dataFolder(appDir.toStdString())));
    if (file.isEmpty())
        return;
    if (!helpViewer_)
        helpViewer_ = new ui::HelpViewer;
    if (!helpViewer_->openFile(file))
        return;
    helpViewer_->show();
    helpViewer_->raise();
    helpViewer_->activateWindow();
}

void MainWindow::onAboutClicked() { aboutWindow->exec(); }

void MainWindow::onHomeClicked() { shell::openUrl(addresses.homePage); }

void MainWindow::onEmailClicked() { shell::openMail(addresses.supportEmail); }

void MainWindow::onShowOutputClicked()
{
    if (lastOutputPath.isEmpty() || !QFileInfo::exists(lastOutputPath))
        return;
    shell::showFileInFolder(lastOutputPath);
}

void MainWindow::onPathKeyPressed()
{
    QMessageBox::information(this, QStringLiteral("Framewright"),
                             QStringLiteral("Please click 'Open' button to load your video."));
}

} // namespace fw
