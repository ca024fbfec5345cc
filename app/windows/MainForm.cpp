/*
 * Builds the main window from skinned controls at fixed positions and handles dragging, centring,
 * closing, help and the links. The constructor lays down the background, settles the program
 * folder and what is read from it, builds each group of controls, wires the handlers and, last of
 * all, installs an event filter on the application. From then on eventFilter sees input ahead of
 * the controls and either consumes it or lets it through. closeEvent raises the stop flags for
 * playback and seeking, removes the filter and drops the frames.
 */
#include "app/windows/MainForm.h"

#include "app/windows/FrameImage.h"
#include "app/windows/HelpFile.h"
#include "platform/shell/DesktopOpen.h"
#include "ui/AboutForm.h"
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

TForm1* Form1 = nullptr;

namespace {

using ui::skin::Glyph;
using ui::skin::Tone;

// Only the corner of `place` is applied. Its width and height repeat the size of the strip at the
// call sites, so change both together.
ui::TVekButton* makeButton(QWidget* parent, const char* name, QRect place, const QImage& strip)
{
    auto* button = new ui::TVekButton(parent);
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

// The limits are doubles so that one helper serves QSpinBox and QDoubleSpinBox; for QSpinBox they
// convert to int, so pass whole numbers there. The range comes before the value because setValue
// clamps to the range in force, which starts as 0 to 99.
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

// The order matters: the background is created first so that later siblings stack above it, and
// the filter goes in last because eventFilter compares against controls the build methods create.
TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Framewright"));
    setFixedSize(805, 546);
    setFont(ui::sansFont(15));
    setStyleSheet(ui::skin::styleSheet());

    MAIN_IMAGE = new ui::TVekImage(this);
    MAIN_IMAGE->setObjectName(QStringLiteral("MAIN_IMAGE"));
    MAIN_IMAGE->setPicture(ui::skin::mainFace());
    MAIN_IMAGE->setGeometry(0, 0, 805, 546);
    // A frameless window has no title bar to drag, so a press on the background hands the move to
    // the window system. windowHandle() is null until the native window exists.
    connect(MAIN_IMAGE, &ui::TVekImage::OnMouseDown, this, [this] {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
    });

    main_button3 = new ui::TVekImage(this);
    main_button3->setPicture(ui::skin::faceSheet());
    main_button3->hide();

    // Rounded outline: (0, 0)-(width + 1, height + 1) with 9 x 9 corners.
    setMask(ui::roundedRegion(QPoint(0, 0), size() + QSize(1, 1)));

    appDir = QCoreApplication::applicationDirPath();
    // Code that appends a file name relies on the closing slash: "/opt/app" becomes "/opt/app/".
    // The test keeps a root folder, which already ends in one, from getting a second.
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
    connectOutputChoices();
    connectClipHandlers();

    // Marker drags, the key preview and file drops are seen for every
    // control of the window, before the control itself sees them.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    hookInstalled_ = true;
}

TForm1::~TForm1()
{
    // The viewer is created without a parent, so Qt does not delete it along with this window.
    if (helpViewer_)
        delete helpViewer_;
}

void TForm1::buildShellButtons()
{
    MIN_BUTTON = makeButton(this, "MIN_BUTTON", {708, 1, 39, 27},
                            ui::skin::buttonStrip({39, 27}, QStringLiteral("_"), Glyph::None, Tone::Title));
    EXIT_BUTTON = makeButton(this, "EXIT_BUTTON", {747, 1, 49, 27},
                             ui::skin::buttonStrip({49, 27}, {}, Glyph::None, Tone::Close));
    // Holds a reference to the member pointer, so the loop's assignment fills the form's own
    // field.
    struct Footer { ui::TVekButton*& button; const char* name; int left; const char* caption; };
    // The buttons sit 72 pixels apart and are 67 wide, which leaves gaps of 5.
    for (const Footer& f : {Footer{HELP_BUTTON, "HELP_BUTTON", 15, "Help"},
                            Footer{ABOUT_BUTTON, "ABOUT_BUTTON", 87, "About"},
                            Footer{HOME_BUTTON, "HOME_BUTTON", 159, "Home"},
                            Footer{EMAIL_BUTTON, "EMAIL_BUTTON", 231, "E-mail"}})
        f.button = makeButton(this, f.name, {f.left, 500, 67, 21},
                              ui::skin::buttonStrip({67, 21}, QLatin1String(f.caption), Glyph::None, Tone::Footer));
    VekButton3 = makeButton(this, "VekButton3", {427, 501, 30, 21},
                            ui::skin::buttonStrip({30, 21}, {}, Glyph::Folder, Tone::Footer));
    VekButton3->setToolTip(QStringLiteral("Show the last output file"));
    // Disabled at first, as the constructor has just cleared lastOutputPath and there is nothing
    // to show.
    VekButton3->setEnabled(false);

    connect(MIN_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::MIN_BUTTONClick);
    connect(EXIT_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::EXIT_BUTTONClick);
    connect(HELP_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::HELP_BUTTONClick);
    connect(ABOUT_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::ABOUT_BUTTONClick);
    connect(HOME_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::HOME_BUTTONClick);
    connect(EMAIL_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::EMAIL_BUTTONClick);
    connect(VekButton3, &ui::TVekButton::OnClick, this, &TForm1::VekButton3Click);
}

void TForm1::buildSourceArea()
{
    OPEN_BUTTON = makeButton(this, "OPEN_BUTTON", {22, 42, 126, 26},
                             ui::skin::buttonStrip({126, 26}, QStringLiteral("Load Video"), Glyph::Folder));
    path = new QLineEdit(this);
    path->setObjectName(QStringLiteral("path"));
    path->setReadOnly(true);
    path->setGeometry(160, 44, 332, 22);
    path->setText(QStringLiteral("Please click \"Load Video\" to start."));
    path->setStyleSheet(QStringLiteral("color: #8a96a3;"));
    path->installEventFilter(this);

    // Clip facts in two columns under the panel's heading, each caption over
    // its value so the long time texts have the column's whole width.
    struct Fact { QLabel*& value; const char* caption; int x; int y; };
    // The columns start 128 pixels apart (534 and 662) and a value is 122 wide, which leaves 6
    // between them. Rows are 34 apart, with the value 15 below its caption.
    for (const Fact& f : {Fact{duration_info, "Duration:", 534, 63}, Fact{frame_info, "Total frames:", 534, 97},
                          Fact{work_info, "Work Area:", 534, 131}, Fact{size_info, "Size:", 662, 63},
                          Fact{aspect_info, "Aspect:", 662, 97}, Fact{fps_info, "Frame Rate:", 662, 131}}) {
        QLabel* caption = makeLabel(this, QLatin1String(f.caption), f.x, f.y, true);
        caption->setFont(ui::sansFont(13));
        // makeLabel sized the caption for the 15 font, so it is measured again after the change to
        // 13.
        caption->adjustSize();
        f.value = makeLabel(this, QStringLiteral("-"), f.x, f.y + 15);
        // makeLabel fits the label to the "-" placeholder; without a fixed width a longer text set
        // later would be cut off.
        f.value->setFixedWidth(122);
    }
}

void TForm1::buildTransportRow()
{
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(24, 84, 478, 319);
    Panel3->setStyleSheet(QStringLiteral("background: black;"));
    display = new ui::TVekImage(Panel3);
    display->setObjectName(QStringLiteral("display"));
    // Two pixels taller than Panel3, which clips its child, so the bottom two rows do not show.
    display->setGeometry(0, 0, 478, 321);
    display->setCursor(Qt::PointingHandCursor);

    struct Transport { ui::TVekButton*& button; const char* name; int left; Glyph glyph; const char* hint; };
    for (const Transport& t : {Transport{PLAY_BUTTON, "PLAY_BUTTON", 34, Glyph::Play, "Play"},
                               Transport{PAUSE_BUTTON, "PAUSE_BUTTON", 74, Glyph::Pause, "Pause"},
                               Transport{STOP_BUTTON, "STOP_BUTTON", 114, Glyph::Stop, "Stop"},
                               Transport{PREV_BUTTON, "PREV_BUTTON", 154, Glyph::Prev, "Previous frame"},
                               Transport{NEXT_BUTTON, "NEXT_BUTTON", 194, Glyph::Next, "Next frame"},
                               Transport{CAP_BUTTON, "CAP_BUTTON", 234, Glyph::Capture, "Capture"}}) {
        t.button = makeButton(this, t.name, {t.left, 423, 34, 31}, ui::skin::buttonStrip({34, 31}, {}, t.glyph));
        t.button->setToolTip(QLatin1String(t.hint));
        // No clip is loaded while the window is being built, so the transport starts disabled.
        t.button->setEnabled(false);
    }
}

void TForm1::buildOutputChoices()
{
    // The controls of the output choices with their designed values; the
    // rules that tie them together arrive with the output geometry work.
    makeLabel(this, QStringLiteral("Output Size:"), 534, 210);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("Original Size"), QStringLiteral("User-defined")});
    ComboBox2->setGeometry(640, 207, 142, 22);

    makeLabel(this, QStringLiteral("Width:"), 534, 238);
    pic_width = makeSpin<QSpinBox>(this, "pic_width", {584, 235, 70, 22}, 0, 10000, 0);
    makeLabel(this, QStringLiteral("Height:"), 664, 238);
    pic_height = makeSpin<QSpinBox>(this, "pic_height", {712, 235, 70, 22}, 0, 10000, 0);

    CheckBox5 = new QCheckBox(QStringLiteral("Constrain Proportion"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setChecked(true);
    // Wide enough for the locked ratio the caption gains.
    CheckBox5->setGeometry(534, 262, 248, 22);

    makeLabel(this, QStringLiteral("Interpolation Option for resize:"), 534, 290);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Smooth"), QStringLiteral("Sharpen"), QStringLiteral("Sawtooth")});
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setGeometry(534, 309, 120, 22);

    makeLabel(this, QStringLiteral("Images per sec."), 534, 343);
    // The lower limit keeps the rate above zero. Stepping down from 0.5 would give 0.0 and is
    // clamped to 0.1; the next step up then gives 0.6.
    IPS = makeSpin<QDoubleSpinBox>(this, "IPS", {640, 340, 70, 22}, 0.1, 10000, 1);
    IPS->setSingleStep(0.5);
    IPS->setDecimals(1);
    // The estimate ("Total about:26 frames.") gets a line of its own under the rate.
    total_info = makeLabel(this, QStringLiteral("-"), 534, 364, true);
    total_info->setFixedWidth(248);

    RadioButton1 = new QRadioButton(QStringLiteral("General"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton1->move(534, 386);
    RadioButton1->adjustSize();
    // Radio buttons with the same parent exclude each other, so checking this one clears
    // RadioButton1 without further code. Another pair on this window would need a QButtonGroup.
    RadioButton2 = new QRadioButton(QStringLiteral("TV Wall"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->move(640, 386);
    RadioButton2->adjustSize();

    makeLabel(this, QStringLiteral("Row:"), 534, 411);
    // Rows and columns start at 1, so the wall has at least one cell; the space between may be 0.
    row_info = makeSpin<QSpinBox>(this, "row_info", {568, 408, 44, 22}, 1, 10000, 5);
    makeLabel(this, QStringLiteral("Col:"), 620, 411);
    col_info = makeSpin<QSpinBox>(this, "col_info", {648, 408, 44, 22}, 1, 10000, 5);
    makeLabel(this, QStringLiteral("Space:"), 698, 411);
    space_info = makeSpin<QSpinBox>(this, "space_info", {742, 408, 40, 22}, 0, 10000, 8);
    // These boxes are only 40 to 44 pixels wide; the slimmer arrow buttons and padding leave room
    // for the digits.
    for (QSpinBox* wall : {row_info, col_info, space_info})
        wall->setStyleSheet(QStringLiteral("QSpinBox { padding-right: 13px; padding-left: 3px; } "
                                           "QSpinBox::up-button, QSpinBox::down-button { width: 12px; }"));

    VekButton1 = makeButton(this, "VekButton1", {534, 440, 96, 28},
                            ui::skin::buttonStrip({96, 28}, QStringLiteral("Effect"), Glyph::Effects));
    effects_Image = new ui::TVekImage(this);
    effects_Image->setObjectName(QStringLiteral("effects_Image"));
    effects_Image->Stretch = true;
    // Icon 0 and the label "None" both stand for effect number 0, so the two must change together.
    effects_Image->setPicture(ui::skin::effectIcon(0));
    effects_Image->setGeometry(640, 444, 20, 20);
    Label11 = makeLabel(this, QStringLiteral("None"), 666, 446);
    Label11->setFixedWidth(116);

    // The primary command sits at the right end of the bottom row.
    RUN_BUTTON = makeButton(this, "RUN_BUTTON", {683, 495, 108, 43},
                            ui::skin::buttonStrip({108, 43}, QStringLiteral("Run"), Glyph::Play, Tone::Action));
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centres on the first showing only, so a later one leaves the window where the user put it.
    // On a 1920 x 1080 screen the corner lands at (558, 267): 960 - 402 and 540 - 273.
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The close always goes ahead. A playback loop or a seek may be running
    // further down the stack: they end at their next check, and the decoder
    // itself goes with the window, once nothing can use it any more.
    clip.playStopped = true;
    clip.seekAbort = true;
    Timer1->stop();
    // The filter sits on the application, so it would go on receiving events for other windows
    // after this one has closed. The flag keeps a second close from removing it again.
    if (hookInstalled_) {
        qApp->removeEventFilter(this);
        hookInstalled_ = false;
    }
    frameList.clear();
    // A separate top-level window, so it does not close with this one. It is only closed here; the
    // destructor deletes it.
    if (helpViewer_)
        helpViewer_->close();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Runs for events of every object in the GUI thread, so it must stay cheap. The first of the
    // three to return true consumes the event, and the ones after it do not see it.
    if (hookEvent(watched, event) || keyPreview(watched, event) || fileDrop(watched, event))
        return true;
    // path also has this object as its own filter. The application filter runs first, and
    // returning true ends delivery there, so one key press shows one message.
    if (watched == path && event->type() == QEvent::KeyPress) {
        pathKeyPress();
        return true;
    }
    // Tab only moves the focus; any other key starts a size of the user's own.
    if ((watched == pic_width || watched == pic_height) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The event is not consumed: the spin box handles the key after this call, so its value is
        // still the old one here.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            pic_sizeKeyPress();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::MIN_BUTTONClick() { showMinimized(); }

void TForm1::EXIT_BUTTONClick() { close(); }

void TForm1::HELP_BUTTONClick()
{
    const QString file = findHelpFile(appDir);
    // Without a help file the button does nothing. The lookup runs on each click, so a file added
    // later is found without a restart.
    if (file.isEmpty())
        return;
    // Created on first use, then kept for later clicks.
    if (!helpViewer_)
        helpViewer_ = new ui::HelpViewer;
    if (!helpViewer_->openFile(file))
        return;
    helpViewer_->show();
    // show() alone does not bring a viewer that is already open behind other windows to the front.
    helpViewer_->raise();
    helpViewer_->activateWindow();
}

// exec() blocks until the box is closed; about_form must have been created before the button can
// be clicked.
void TForm1::ABOUT_BUTTONClick() { about_form->exec(); }

void TForm1::HOME_BUTTONClick() { shell::openUrl(addresses.homePage); }

void TForm1::EMAIL_BUTTONClick() { shell::openMail(addresses.supportEmail); }

void TForm1::VekButton3Click()
{
    // Checked at each click, since the file may have been moved or deleted after it was written.
    if (lastOutputPath.isEmpty() || !QFileInfo::exists(lastOutputPath))
        return;
    shell::showFileInFolder(lastOutputPath);
}

void TForm1::pathKeyPress()
{
    // The box runs its own event loop, so the eventFilter call that led here returns only once the
    // user has closed it.
    QMessageBox::information(this, QStringLiteral("Framewright"),
                             QStringLiteral("Please click 'Open' button to load your video."));
}

} // namespace fw
