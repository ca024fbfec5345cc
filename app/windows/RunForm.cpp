/*
 * Drives the output dialog: the constructor builds the controls, showing the window loads the
 * saved settings, and the Generate button turns the controls into an OutputChoices value for an
 * OutputGenerator. The generator lives on the stack of that click and generator_ points to it
 * meanwhile, so a second click, the close button, Escape or a close event asks it to stop instead
 * of acting on the window. attach() has to supply the decoder, clip and frames first, or the click
 * only saves the settings. Several list positions are cast straight to enum values, so those items
 * must keep the enum's order.
 */
#include "app/windows/RunForm.h"

#include "app/core/DelayText.h"
#include "app/core/FailureReport.h"
#include "app/core/Generation.h"
#include "app/core/ProgramFolder.h"
#include "app/windows/MainForm.h"
#include "app/windows/RunFormHost.h"
#include "platform/shell/UserFolders.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"
#include "ui/SureForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

namespace fw {

TRUN_FORM* RUN_FORM = nullptr;

using ui::skin::Glyph;
using ui::skin::Tone;

namespace {

constexpr QPoint kGroupPlace(120, 450);
constexpr int kGroupWidth = 281;
constexpr int kGroupHeight = 96;
const QColor kChosenCaption(0, 0, 0);
const QColor kOtherCaption(158, 158, 158);

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, int cell = 15)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ui::sansFont(cell));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QComboBox* makeList(QWidget* parent, const char* name, QRect place, const QStringList& items, int selected)
{
    // The selection is set before the caller connects any signal, so building a list never runs
    // the window's handlers.
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    list->setCurrentIndex(selected);
    list->setGeometry(place);
    return list;
}

// Turns a fixed array of C strings into list items in the same order. Each byte is read as one
// Latin-1 character, so UTF-8 text in such an array would come out garbled.
template <size_t N>
QStringList itemList(const std::array<const char*, N>& items)
{
    QStringList list;
    for (const char* item : items)
        list << QLatin1String(item);
    return list;
}

// A radio button or check box with its caption, placed at its natural size.
template <class Toggle>
Toggle* makeToggle(QWidget* parent, const char* name, const QString& caption, int x, int y, bool checked)
{
    auto* toggle = new Toggle(caption, parent);
    toggle->setObjectName(QLatin1String(name));
    toggle->move(x, y);
    toggle->adjustSize();
    toggle->setChecked(checked);
    return toggle;
}

QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption, int x, int y, bool checked = false)
{
    return makeToggle<QRadioButton>(parent, name, caption, x, y, checked);
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, int x, int y, bool checked)
{
    return makeToggle<QCheckBox>(parent, name, caption, x, y, checked);
}

QGroupBox* makeGroup(QWidget* parent, const char* name)
{
    auto* group = new QGroupBox(QStringLiteral("Setup"), parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(QRect(kGroupPlace, QSize(kGroupWidth, kGroupHeight)));
    // The groups all share one place, so each starts hidden and showFormatGroup brings up the one
    // that fits the format.
    group->hide();
    return group;
}

// Radio buttons choose within their own set only: a set's buttons share a
// group, so choosing one never clears the others' choices on the window.
void makeExclusive(QWidget* owner, std::initializer_list<QRadioButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* button : buttons)
        group->addButton(button);
}

void setCaptionColour(QRadioButton* radio, const QColor& colour)
{
    // name() gives the colour as #rrggbb, so kOtherCaption, with 158 in each part, becomes
    // #9e9e9e.
    radio->setStyleSheet(QStringLiteral("QRadioButton { color: %1; }").arg(colour.name()));
}

}  // namespace

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}

TRUN_FORM::TRUN_FORM(QWidget* parent) : BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("RUN_FORM"));
    setWindowTitle(QStringLiteral("Output"));
    setModal(true);
    setFixedSize(476, 640);
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #c3ceda; border-radius: 5px; margin-top: 8px; background: #fbfcfe; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #1f7ae0; }"));

    // The background picture is created first because later children are stacked above earlier
    // ones; made after the controls it would cover them. It also takes the mouse presses that move
    // the window, which has no title bar to drag.
    Image1 = new ui::TVekImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(ui::skin::runFace());
    Image1->setGeometry(0, 0, 476, 640);
    connect(Image1, &ui::TVekImage::OnMouseDown, this, [this] { beginSystemMove(); });

    VekButton2 = new ui::TVekButton(this, "VekButton2", {399, 1}, ui::skin::closeStrip());
    connect(VekButton2, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton2Click);

    buildStrip();
    buildDestination();
    buildFormatGroups();

    Label4 = makeLabel(this, QStringLiteral("Current Progress :"), 24, 611);
    Label4->setObjectName(QStringLiteral("Label4"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(140, 610, 312, 18);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);

    // An empty config folder is passed on as empty. Appending the subfolder regardless would give
    // "/Framewright", a folder at the root of the drive.
    setSettingsFolders(QString::fromStdString(programFolder()),
                       shell::configFolder().isEmpty() ? QString()
                                                       : shell::configFolder() + QStringLiteral("/Framewright"));
    // Brings the caption colours and the folder field into line with the default choice, since
    // checking a radio button from code does not send clicked.
    applyDestinationRule();
    clipToRoundedRect();
}

TRUN_FORM::~TRUN_FORM() = default;

void TRUN_FORM::attach(TFFDecoder* decoder, ClipState* clip, FrameList* frames)
{
    // The pointers are only stored, not owned, so the objects must stay alive while the window can
    // use them. While one of them is null, Generate starts no run.
    decoder_ = decoder;
    clip_ = clip;
    frames_ = frames;
}

void TRUN_FORM::setSettingsFolders(const QString& appDir, const QString& userConfigFolder)
{
    settingsPlaces_ = setupIniPlaces(appDir.toStdString(), userConfigFolder.toStdString());
}

// generator_ is set only while VekButton1Click is inside generateOutput, so a null pointer here
// means that no run is going on.
bool TRUN_FORM::generationBusy() const { return generator_ && generator_->generationBusy(); }

void TRUN_FORM::buildDestination()
{
    RadioButton1 = makeRadio(this, "RadioButton1", QStringLiteral("Original Image Folder"), 24, 340, true);
    RadioButton2 = makeRadio(this, "RadioButton2", QStringLiteral("To Folder "), 24, 366);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(120, 364, 282, 22);
    Edit1->installEventFilter(this);
    makeExclusive(this, {RadioButton1, RadioButton2});
    openfolderbutton = new ui::TVekButton(this, "openfolderbutton", {406, 365},
                                          ui::skin::buttonStrip({20, 20}, {}, Glyph::Folder));
    openfolderbutton->setToolTip(QStringLiteral("Choose the output folder"));
    connect(RadioButton1, &QRadioButton::clicked, this, &TRUN_FORM::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TRUN_FORM::RadioButton2Click);
    connect(openfolderbutton, &ui::TVekButton::OnClick, this, &TRUN_FORM::openfolderbuttonClick);

    makeLabel(this, QStringLiteral("Format :"), 24, 395);
    ComboBox1 = makeList(this, "ComboBox1", {120, 392, 281, 22}, itemList(kOutputFormatItems), 0);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TRUN_FORM::ComboBox1Change);

    Label12 = makeLabel(this, QStringLiteral("Speed (Sec.):"), 24, 421);
    ani_delay1 = makeList(this, "ani_delay1", {120, 418, 104, 22},
                          {QStringLiteral("No Time Delay"), QStringLiteral("0.05 Sec."), QStringLiteral("0.1 Sec."),
                           QStringLiteral("0.5 Sec."), QStringLiteral("0.8 Sec."), QStringLiteral("1 Sec."),
                           QStringLiteral("2 Sec."), QStringLiteral("5 Sec.")},
                          2);
    // The edit lies over the list's text, leaving the list's arrow free.
    ani_delay = new QLineEdit(QStringLiteral("0.1"), this);
    ani_delay->setObjectName(QStringLiteral("ani_delay"));
    ani_delay->setGeometry(121, 419, 83, 20);
    ani_delay->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 0; }"));
    ani_delay->installEventFilter(this);
    // activated is sent only when the user picks an item, and also when the same item is picked
    // again, so a typed delay can be replaced by the item already selected.
    connect(ani_delay1, &QComboBox::activated, this, &TRUN_FORM::ani_delay1Change);
    connect(ani_delay, &QLineEdit::textChanged, this, &TRUN_FORM::ani_delayChange);

    Label18 = makeLabel(this, QStringLiteral("Cycle:"), 238, 421);
    CycleTimes = makeList(this, "CycleTimes", {279, 418, 122, 22}, itemList(kCycleItems), 0);
    connect(CycleTimes, &QComboBox::activated, this, &TRUN_FORM::CycleTimesChange);

    VekButton1 = new ui::TVekButton(this, "VekButton1", {24, 456}, ui::skin::generateStrip());
    VekButton1->setToolTip(QStringLiteral("Generate"));
    connect(VekButton1, &ui::TVekButton::OnClick, this, &TRUN_FORM::VekButton1Click);

    Label13 = makeLabel(this, QStringLiteral("Output progress may take up to 100 seconds. If you want to get faster"),
                        24, 553, 13);
    Label15 = makeLabel(
        this, QStringLiteral("speed and smaller file size, you can select \"Windows 256 Colors\" or "), 24, 567, 13);
    Label16 = makeLabel(
        this, QStringLiteral("\"Netscape 216 Colors\", but the quality is lower than \"Best Quality\"."), 24, 581, 13);
    for (QLabel* hint : {Label13, Label15, Label16})
        hint->setStyleSheet(QStringLiteral("color: #6b7a8c;"));
}

void TRUN_FORM::buildFormatGroups()
{
    gif_setup = makeGroup(this, "gif_setup");
    ComboBox2 = makeList(gif_setup, "ComboBox2", {12, 24, 180, 22}, itemList(kColorReductionItems), 0);
    connect(ComboBox2, &QComboBox::activated, this, &TRUN_FORM::ani_delay1Change);
    DitherColor = makeCheck(gif_setup, "DitherColor", QStringLiteral("Dither Color"), 12, 58, true);

    jpeg_setup = makeGroup(this, "jpeg_setup");
    makeLabel(jpeg_setup, QStringLiteral("Low                                                   High"), 12, 20, 13);
    jpeg_quality = new QSlider(Qt::Horizontal, jpeg_setup);
    jpeg_quality->setObjectName(QStringLiteral("jpeg_quality"));
    jpeg_quality->setRange(1, 100);
    jpeg_quality->setValue(80);
    jpeg_quality->setGeometry(12, 40, 180, 22);
    makeLabel(jpeg_setup, QStringLiteral("1"), 12, 66, 13);
    makeLabel(jpeg_setup, QStringLiteral("100"), 174, 66, 13);
    Label8 = makeLabel(jpeg_setup, QStringLiteral("Quality :"), 197, 42);
    // The label was sized for its short caption. 82 pixels make room for the number that
    // jpeg_qualityChange adds and end at 197 + 82 = 279, inside the group's 281.
    Label8->resize(82, Label8->height());
    Label8->setObjectName(QStringLiteral("Label8"));
    // Connected after Label8 exists, because the handler writes to it. The starting value of 80
    // was set earlier and sent nothing to the window; FormActivate writes the first text.
    connect(jpeg_quality, &QSlider::valueChanged, this, &TRUN_FORM::jpeg_qualityChange);

    bmp_setup = makeGroup(this, "bmp_setup");
    bmp_bw = makeRadio(bmp_setup, "bmp_bw", QStringLiteral("B/W"), 12, 22);
    bmp_bw1 = makeRadio(bmp_setup, "bmp_bw1", QStringLiteral("B/W_Dithering"), 12, 46);
    bmp_16 = makeRadio(bmp_setup, "bmp_16", QStringLiteral("16 Color"), 12, 70);
    bmp_256 = makeRadio(bmp_setup, "bmp_256", QStringLiteral("256 Color"), 140, 22);
    bmp_24 = makeRadio(bmp_setup, "bmp_24", QStringLiteral("24-Bit True Color"), 140, 46, true);
    makeExclusive(bmp_setup, {bmp_bw, bmp_bw1, bmp_16, bmp_256, bmp_24});

    tga_setup = makeGroup(this, "tga_setup");
    tga_bw = makeRadio(tga_setup, "tga_bw", QStringLiteral("Monochrome"), 12, 22);
    tga_256 = makeRadio(tga_setup, "tga_256", QStringLiteral("256 Color"), 12, 46);
    tga_24 = makeRadio(tga_setup, "tga_24", QStringLiteral("24-Bit True Color"), 12, 70, true);
    makeExclusive(tga_setup, {tga_bw, tga_256, tga_24});
    tga_comession = makeCheck(tga_setup, "tga_comession", QStringLiteral("Compression"), 160, 22, false);

    TIF_SETUP = makeGroup(this, "TIF_SETUP");
    TIF_BW = makeRadio(TIF_SETUP, "TIF_BW", QStringLiteral("Monochrome"), 12, 22);
    TIF_256 = makeRadio(TIF_SETUP, "TIF_256", QStringLiteral("256 Color"), 12, 46);
    TIF_24 = makeRadio(TIF_SETUP, "TIF_24", QStringLiteral("24-Bit True Color"), 12, 70, true);
    makeExclusive(TIF_SETUP, {TIF_BW, TIF_256, TIF_24});
    makeLabel(TIF_SETUP, QStringLiteral("Compression :"), 160, 22);
    TIF_COMBOBOX1 = makeList(TIF_SETUP, "TIF_COMBOBOX1", {160, 44, 109, 22},
                             {QStringLiteral("UNCOMPRESSED"), QStringLiteral("LZW"), QStringLiteral("JPEG"),
                              QStringLiteral("ZIP")},
                             0);

    ICO_SETUP = makeGroup(this, "ICO_SETUP");
    ico_size_16 = makeRadio(ICO_SETUP, "ico_size_16", QStringLiteral("16*16"), 12, 22);
    ico_size_32 = makeRadio(ICO_SETUP, "ico_size_32", QStringLiteral("32*32"), 12, 46, true);
    ico_size_64 = makeRadio(ICO_SETUP, "ico_size_64", QStringLiteral("64*64"), 12, 70);
    // The size buttons must be grouped before the colour buttons are made. Ungrouped radio buttons
    // with one parent exclude each other, so checking ico_256 would otherwise clear ico_size_32.
    makeExclusive(ICO_SETUP, {ico_size_16, ico_size_32, ico_size_64});
    ico_16 = makeRadio(ICO_SETUP, "ico_16", QStringLiteral("16 Color"), 90, 22);
    ico_256 = makeRadio(ICO_SETUP, "ico_256", QStringLiteral("256 Color"), 90, 46, true);
    ico_32 = makeRadio(ICO_SETUP, "ico_32", QStringLiteral("16M Color"), 90, 70);
    makeExclusive(ICO_SETUP, {ico_16, ico_256, ico_32});
    ico_tc = makeCheck(ICO_SETUP, "ico_tc", QStringLiteral("TranspColor "), 178, 22, false);
    ico_c = new QLabel(ICO_SETUP);
    ico_c->setObjectName(QStringLiteral("ico_c"));
    ico_c->setGeometry(186, 48, 57, 17);
    ico_c->setCursor(Qt::PointingHandCursor);
    ico_c->setToolTip(QStringLiteral("The colour made transparent"));
    ico_c->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid #8ea0b4; }").arg(icoColor.name()));
    // A label has no click signal, so eventFilter catches the mouse press and opens the colour
    // dialog.
    ico_c->installEventFilter(this);

    // showFormatGroup hides the groups in this list before it shows one. A group left out would
    // stay on the window after a change of format.
    groups_ = {gif_setup, jpeg_setup, bmp_setup, tga_setup, TIF_SETUP, ICO_SETUP};
}

// Settings, activation and the format groups.

void TRUN_FORM::showEvent(QShowEvent* event)
{
    BorderlessDialog::showEvent(event);
    // FormShow goes first because it selects the saved format, which FormActivate then uses to
    // choose the visible group.
    FormShow();
    FormActivate();
}

void TRUN_FORM::FormShow()
{
    const OutputSettings settings = readOutputSettings(settingsPlaces_);
    Edit1->setText(QString::fromStdString(settings.outputDir));
    (settings.toFolder() ? RadioButton2 : RadioButton1)->setChecked(true);
    ComboBox1->setCurrentIndex(settings.outputFormat);
    // Setting the radio button from code sends no clicked signal, so the rule is applied by hand;
    // without it the folder field could stay disabled with "To Folder" chosen.
    applyDestinationRule();
}

void TRUN_FORM::FormActivate()
{
    jpeg_qualityChange();
    Gauge1->setValue(0);
    Label4->setText(QStringLiteral("Current Progress :"));
    // The format list signals only a changed position. When the saved format is the one already
    // selected, as with 0 at the first showing, this call is what makes its group appear.
    showFormatGroup();
}

void TRUN_FORM::showFormatGroup()
{
    for (QGroupBox* group : groups_)
        group->hide();
    // The three hint lines speak of the GIF colour choices, so they are shown for the animated GIF
    // only.
    for (QLabel* hint : {Label13, Label15, Label16})
        hint->setVisible(ComboBox1->currentIndex() == int(OutputFormat::AnimatedGif));
    QGroupBox* shown = nullptr;
    // The list position is cast to the enum as it stands. A format without a group of its own, or
    // -1 for no selection, falls to the default and leaves the place empty.
    switch (OutputFormat(ComboBox1->currentIndex())) {
    case OutputFormat::AnimatedGif: shown = gif_setup; break;
    case OutputFormat::Jpeg: shown = jpeg_setup; break;
    case OutputFormat::Bmp: shown = bmp_setup; break;
    case OutputFormat::Tga: shown = tga_setup; break;
    case OutputFormat::Tiff: shown = TIF_SETUP; break;
    case OutputFormat::Ico: shown = ICO_SETUP; break;
    default: break;
    }
    if (shown) {
        shown->move(kGroupPlace);
        shown->show();
    }
}

void TRUN_FORM::ComboBox1Change() { showFormatGroup(); }

// Destination.

void TRUN_FORM::applyDestinationRule()
{
    // RadioButton2 alone decides; the captions, the folder field and its button all follow from
    // it, so every change of the choice has to end in a call to this method.
    const bool toFolder = RadioButton2->isChecked();
    setCaptionColour(RadioButton1, toFolder ? kOtherCaption : kChosenCaption);
    setCaptionColour(RadioButton2, toFolder ? kChosenCaption : kOtherCaption);
    Edit1->setEnabled(toFolder);
    openfolderbutton->setEnabled(toFolder);
}

void TRUN_FORM::RadioButton1Click() { applyDestinationRule(); }

void TRUN_FORM::RadioButton2Click()
{
    applyDestinationRule();
    Edit1->setFocus();
}

void TRUN_FORM::Edit1Click()
{
    if (!RadioButton2->isChecked())
        return;
    applyDestinationRule();
    openfolderbutton->Paint();
}

void TRUN_FORM::openfolderbuttonClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Choose the output folder"),
                                                             shell::homeFolder());
    // A cancelled dialog returns an empty string, and the folder already entered is kept.
    if (!folder.isEmpty())
        Edit1->setText(QDir::toNativeSeparators(folder));
}

// Format options.

void TRUN_FORM::jpeg_qualityChange() { Label8->setText(QStringLiteral("Quality : %1").arg(jpeg_quality->value())); }

void TRUN_FORM::ani_delay1Change()
{
    // Changing the text sends textChanged, so ani_delayChange sets the preview timer without a
    // call here. The text is then selected so that typing replaces it.
    ani_delay->setText(QString::fromStdString(delayTextForItem(ani_delay1->currentText().toStdString())));
    ani_delay->setFocus();
    ani_delay->selectAll();
}

// Runs on every change of the text, half-typed numbers included, so previewIntervalMs has to cope
// with whatever stands in the field at that moment.
void TRUN_FORM::ani_delayChange() { Timer2.setInterval(previewIntervalMs(ani_delay->text().toStdString())); }

// The loop setting is kept beside the list because outputChoices hands over both the list position
// and this converted value.
void TRUN_FORM::CycleTimesChange() { loopSetting = loopSettingForCycle(CycleTimes->currentIndex()); }

void TRUN_FORM::ico_cMouseDown()
{
    // The swatch responds only while the transparent colour is switched on. A cancelled dialog
    // returns an invalid colour, which leaves the old one in place.
    if (!ico_tc->isChecked())
        return;
    const QColor chosen = QColorDialog::getColor(icoColor, this, QStringLiteral("Transparent colour"));
    if (!chosen.isValid())
        return;
    icoColor = chosen;
    ico_c->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid #8ea0b4; }").arg(icoColor.name()));
}

bool TRUN_FORM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ani_delay && event->type() == QEvent::KeyPress) {
        // Printable keys other than digits and "." are dropped; editing and
        // shortcut keys (backspace, delete, arrows, paste) pass.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Arrow keys carry no text and backspace carries a control character, so neither gets as
        // far as delayKeyAccepted. Returning true swallows the key: a plain "a" goes no further,
        // while Ctrl with a letter passes as a shortcut.
        if (!shortcut && text.size() == 1 && text[0].isPrint() && !delayKeyAccepted(text[0].unicode()))
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Edit1)
            Edit1Click();
        else if (watched == ico_c)
            ico_cMouseDown();
    }
    return BorderlessDialog::eventFilter(watched, event);
}

// Gathers the whole window into one value. The settings of every format are filled in, not just
// those of the selected one, so the format field tells which of them count.
OutputChoices TRUN_FORM::outputChoices() const
{
    OutputChoices c;
    c.toFolder = RadioButton2->isChecked();
    c.folder = Edit1->text().toStdString();
    c.format = OutputFormat(std::clamp(ComboBox1->currentIndex(), 0, 8));
    // A list with nothing selected reports -1; max turns that into the first item here and for the
    // cycle below.
    c.colorReduction = std::max(0, ComboBox2->currentIndex());
    c.dither = DitherColor->isChecked();
    c.delayText = ani_delay->text().toStdString();
    c.cycle = std::max(0, CycleTimes->currentIndex());
    c.loopSetting = loopSetting;
    StillOptions& s = c.still;
    s.jpegQuality = jpeg_quality->value();
    // The buttons exclude each other, so the first one found checked is the choice. True colour is
    // the fallback and bmp_24 needs no test of its own.
    s.bmp = bmp_bw->isChecked()    ? BmpColors::BlackWhite
            : bmp_bw1->isChecked() ? BmpColors::BlackWhiteDithered
            : bmp_16->isChecked()  ? BmpColors::Colors16
            : bmp_256->isChecked() ? BmpColors::Colors256
                                   : BmpColors::TrueColor;
    // Shared by TGA and TIFF, which offer the same three choices; true colour stands for neither
    // button being checked.
    auto threeWay = [](QRadioButton* mono, QRadioButton* c256) {
        return mono->isChecked() ? StillColors::Monochrome
               : c256->isChecked() ? StillColors::Colors256
                                   : StillColors::TrueColor;
    };
    s.tga = threeWay(tga_bw, tga_256);
    s.tgaCompression = tga_comession->isChecked();
    s.tiff = threeWay(TIF_BW, TIF_256);
    // The position becomes the enum value directly, LZW at position 1 for example, so the list's
    // items must stay in the enum's order. The clamp turns -1 into 0.
    s.tiffCompression = TiffCompression(std::clamp(TIF_COMBOBOX1->currentIndex(), 0, 3));
    // With no size checked the result is 32, which is also the size preset in buildFormatGroups;
    // the colour depth falls back to its preset of 256 colours in the same way.
    s.iconSize = ico_size_16->isChecked() ? 16 : ico_size_64->isChecked() ? 64 : 32;
    s.icon = ico_16->isChecked() ? IconColors::Colors16 : ico_32->isChecked() ? IconColors::TrueColor
                                                                             : IconColors::Colors256;
    s.iconTransparent = ico_tc->isChecked();
    s.iconTransparentColor = makeColor(uint8_t(icoColor.red()), uint8_t(icoColor.green()), uint8_t(icoColor.blue()));
    return c;
}

// Generate and close.

void TRUN_FORM::VekButton1Click()
{
    // This can be true only when the click arrives while an earlier click is still inside
    // generateOutput. The second click just asks for a stop and returns; the first one then
    // finishes, reports and saves the settings.
    if (generationBusy()) {
        generator_->requestStop();
        return;
    }
    if (decoder_ && clip_ && frames_) {
        // The answers are shared variables that outlive a run, so they are cleared to keep a "yes
        // to all" or cancel from an earlier run out of this one.
        sure_result = sure_yesall = sure_cancel = 0;
        sure_mode = 0;
        // Declared before the generator, which refers to it, so that it is destroyed after it.
        // Both live only until the end of this block.
        TRunFormHost host(this, Gauge1);
        host.onStopPreview = [this] {
            Timer2.stop();
            setPlaying(false);
        };
        host.onOutputNamed = [](const std::string& path) {
            // The main window may not exist, in which case the path is not passed on.
            if (!Form1)
                return;
            Form1->lastOutputPath = QString::fromStdString(path);
            Form1->VekButton3->setEnabled(true);
        };
        host.onDelayTextChanged = [this](const std::string& text) { ani_delay->setText(QString::fromStdString(text)); };
        OutputGenerator generator(*decoder_, *clip_, *frames_, host);
        OutputChoices choices = outputChoices();
        // Set before the run starts so that clicks and close requests handled during it can reach
        // the generator.
        generator_ = &generator;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const GenerationSummary summary = generator.generateOutput(choices);
        QApplication::restoreOverrideCursor();
        // Cleared before showFailures opens its box and before the generator goes out of scope;
        // otherwise the window would still count as busy and the pointer would be left dangling.
        generator_ = nullptr;
        showFailures(summary);
    }
    // Reached after a run and also when there was nothing to generate, so a click on Generate
    // keeps the folder and format either way.
    saveSettings();
}

void TRUN_FORM::saveSettings()
{
    OutputSettings settings;
    settings.outputDir = Edit1->text().toStdString();
    settings.outputOption = RadioButton2->isChecked() ? "1" : "0";
    settings.outputFormat = ComboBox1->currentIndex();
    settingsWritten_ = writeOutputSettings(settingsPlaces_, settings);
    // An empty result means that neither copy could be written. settingsWarned_ limits the warning
    // to one, so later clicks try again without a message.
    if (!settingsWritten_.empty() || settingsWarned_)
        return;
    settingsWarned_ = true;
    const auto quoted = [](const std::string& path) { return "\"" + QString::fromStdString(path) + "\""; };
    QString text = QStringLiteral("The output settings could not be saved: ") + quoted(settingsPlaces_.programCopy);
    // Without a user copy the message names one path; with one it names both.
    text += settingsPlaces_.userCopy.empty() ? QStringLiteral(" cannot be written.")
                                             : " and " + quoted(settingsPlaces_.userCopy) + " cannot be written.";
    QMessageBox::warning(this, QStringLiteral("Framewright"), text);
}

// The run's own messages say it ended; which files failed, and why, is told here.
void TRUN_FORM::showFailures(const GenerationSummary& summary)
{
    // clip_ must not be null here; VekButton1Click calls this only after checking it. path() gives
    // the folder part of the last output, so "/out/a.gif" yields "/out".
    const FailureReport report =
        failureReport(summary, QFileInfo(QString::fromStdString(clip_->lastOutputPath)).path().toStdString());
    // An empty text means there is nothing to report, and no box is opened.
    if (report.text.empty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Framewright"), QString::fromStdString(report.text),
                    QMessageBox::Ok, this);
    box.setDetailedText(QString::fromStdString(report.details));
    box.exec();
}

void TRUN_FORM::VekButton2Click()
{
    if (generationBusy())
        generator_->requestStop();
    else
        close();
}

void TRUN_FORM::closeEvent(QCloseEvent* event)
{
    // Closing during a run would take away the window and gauge that the run's host still uses.
    // The request becomes a stop and is not remembered, so the window stays open until it is
    // closed again after the run.
    if (generationBusy()) {
        generator_->requestStop();
        event->ignore();
        return;
    }
    Timer2.stop();
    BorderlessDialog::closeEvent(event);
}

void TRUN_FORM::reject()
{
    // Escape reaches a dialog through reject() and not through a close event, so the guard in
    // closeEvent is needed here as well.
    if (generationBusy()) {
        generator_->requestStop();
        return;
    }
    Timer2.stop();
    BorderlessDialog::reject();
}

} // namespace fw
