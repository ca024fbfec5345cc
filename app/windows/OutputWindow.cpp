/*
 * Builds the output dialog's destination, format and progress controls, gathers their state into
 * one OutputChoices value and runs a generation from it. Each show loads the saved settings into
 * the controls first and then refreshes the labels, gauge and format group that depend on them.
 * Generate runs an OutputGenerator held on the stack, then reports the result and saves the
 * settings. While that run lasts, generator_ points at it, and Generate, the close button and
 * Escape turn into requests to stop. attach() has to supply the decoder, clip and frames
 * beforehand, or Generate saves the settings and does nothing else.
 */
#include "app/windows/OutputWindow.h"

#include "app/core/DelayText.h"
#include "app/core/FailureReport.h"
#include "app/core/Generation.h"
#include "app/core/GifEstimateJob.h"
#include "app/core/ProgramFolder.h"
#include "app/windows/MainWindow.h"
#include "app/windows/FormatAvailability.h"
#include "app/windows/OutputWindowHost.h"
#include "platform/shell/UserFolders.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

namespace fw {

OutputWindow* outputWindow = nullptr;

using ui::skin::Glyph;
using ui::skin::Tone;

namespace {

// The format groups all share this one place, so no more than one may be visible at a time. A
// group spans y 450 to 546, which leaves 7 pixels above the first GIF hint at 553, and x 120 to
// 401, in line with the format list above it.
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
    // The size depends on the font, so this has to follow setFont. A later setText does not resize
    // the label.
    label->adjustSize();
    return label;
}

QComboBox* makeList(QWidget* parent, const char* name, QRect place, const QStringList& items, int selected)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    // The items must be in place first, since an index can only select an item that exists.
    // Callers connect their handlers after this returns, so the initial selection triggers none of
    // them.
    list->setCurrentIndex(selected);
    list->setGeometry(place);
    return list;
}

// The array's length is deduced, so a list on screen follows its constant table without a separate
// count. The texts are read as Latin-1, so any character outside that set would come out wrong.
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
    // The toggle already has its parent here, and radio buttons under one parent exclude each
    // other until they join a button group. Checking one can therefore clear an ungrouped sibling,
    // which makes the order of creation and grouping matter.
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
    // Groups start hidden, and showFormatGroup() later reveals the one for the chosen format. The
    // controls inside are placed relative to the group, not the window.
    group->hide();
    return group;
}

// A quality scale from `low` to `high` across the group, with its value's label beside it.
QSlider* makeQualityScale(QGroupBox* group, const char* name, int low, int high, int value, QLabel*& valueLabel)
{
    makeLabel(group, QStringLiteral("Low                                                   High"), 12, 20, 13);
    auto* slider = new QSlider(Qt::Horizontal, group);
    slider->setObjectName(QLatin1String(name));
    // The range comes before the value because setValue() clamps to whatever range is in force.
    slider->setRange(low, high);
    slider->setValue(value);
    slider->setGeometry(12, 40, 180, 22);
    makeLabel(group, QString::number(low), 12, 66, 13);
    makeLabel(group, QString::number(high), 174, 66, 13);
    // The label goes back through the reference parameter, so the caller can name it and update it
    // later. It is widened to 82 pixels because setText() will not grow it when a number such as
    // "Quality : 100" is added; 197 + 82 = 279 stays inside the 281-pixel group.
    valueLabel = makeLabel(group, QStringLiteral("Quality :"), 197, 42);
    valueLabel->resize(82, valueLabel->height());
    return slider;
}

// Radio buttons choose within their own set only: a set's buttons share a
// group, so choosing one never clears the others' choices on the window.
void makeExclusive(QWidget* owner, std::initializer_list<QRadioButton*> buttons)
{
    // A QButtonGroup is exclusive by default. The owner deletes the group, while the buttons
    // remain children of their own parent widget.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* button : buttons)
        group->addButton(button);
}

void setCaptionColour(QRadioButton* radio, const QColor& colour)
{
    // This replaces the radio button's whole style sheet, so any other rule set on the button
    // itself would be lost. The colour is written as hex: (158, 158, 158) becomes #9e9e9e.
    radio->setStyleSheet(QStringLiteral("QRadioButton { color: %1; }").arg(colour.name()));
}

}  // namespace

// The painter exists only for the length of this call, so a callback must not keep a reference to
// it. With no callback set, nothing is drawn here.
void PaintedWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (onPaint)
        onPaint(painter);
}

OutputWindow::OutputWindow(QWidget* parent) : BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("outputWindow"));
    setWindowTitle(QStringLiteral("Output"));
    setModal(true);
    setFixedSize(476, 640);
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #c3ceda; border-radius: 5px; margin-top: 8px; background: #fbfcfe; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #1f7ae0; }"));

    // The face is created first because later siblings stack above earlier ones; made last, it
    // would cover the controls. It fills the whole window, and pressing it drags the window, which
    // has no title bar of its own.
    faceImage = new ui::SkinImage(this);
    faceImage->setObjectName(QStringLiteral("faceImage"));
    faceImage->setPicture(ui::skin::runFace());
    faceImage->setGeometry(0, 0, 476, 640);
    connect(faceImage, &ui::SkinImage::mousePressed, this, [this] { beginSystemMove(); });

    closeButton = new ui::SkinButton(this, "closeButton", {399, 1}, ui::skin::closeStrip());
    connect(closeButton, &ui::SkinButton::clicked, this, &OutputWindow::onCloseClicked);

    buildStrip();
    buildPlayRow();
    buildDestination();
    buildFormatGroups();

    progressLabel = makeLabel(this, QStringLiteral("Current Progress :"), 24, 611);
    progressLabel->setObjectName(QStringLiteral("progressLabel"));
    progressGauge = new QProgressBar(this);
    progressGauge->setObjectName(QStringLiteral("progressGauge"));
    progressGauge->setGeometry(140, 610, 312, 18);
    progressGauge->setRange(0, 100);
    progressGauge->setValue(0);
    progressGauge->setTextVisible(false);

    // A packaged program's folder belongs to the system: its settings live with the user only.
    const std::string appDir = programFolder();
    // An empty string stands for a place that is not used. The configuration folder is tested
    // before the suffix is added, since an empty one would otherwise turn into "/Framewright" at
    // the root of the file system.
    setSettingsFolders(packagedDataFolder(appDir).empty() ? QString::fromStdString(appDir) : QString(),
                       shell::configFolder().isEmpty() ? QString()
                                                       : shell::configFolder() + QStringLiteral("/Framewright"));
    applyDestinationRule();
    clipToRoundedRect();
}

// Defined here, where GifEstimateJob is a complete type, because the unique_ptr member needs that
// to delete its job; the header only declares the class.
OutputWindow::~OutputWindow() = default;

void OutputWindow::attach(FfmpegDecoder* decoder, ClipState* clip, FrameList* frames)
{
    // The pointers are borrowed, so the objects must outlive their use by this window. Any of them
    // may be null: onGenerateClicked() then skips the run, and saveSettings() leaves out the
    // clip's speed and crop.
    decoder_ = decoder;
    clip_ = clip;
    frames_ = frames;
}

void OutputWindow::setSettingsFolders(const QString& appDir, const QString& userConfigFolder)
{
    settingsPlaces_ = setupIniPlaces(appDir.toStdString(), userConfigFolder.toStdString());
}

// generator_ is null outside a run, so it is tested before the generator itself is asked.
bool OutputWindow::generationBusy() const { return generator_ && generator_->generationBusy(); }

void OutputWindow::buildDestination()
{
    besideVideoRadio = makeRadio(this, "besideVideoRadio", QStringLiteral("Original Image Folder"), 24, 340, true);
    toFolderRadio = makeRadio(this, "toFolderRadio", QStringLiteral("To Folder "), 24, 366);
    folderEdit = new QLineEdit(this);
    folderEdit->setObjectName(QStringLiteral("folderEdit"));
    folderEdit->setGeometry(120, 364, 282, 22);
    // A line edit has no signal for a mouse press, so eventFilter() watches for it and calls
    // onFolderEditClicked().
    folderEdit->installEventFilter(this);
    makeExclusive(this, {besideVideoRadio, toFolderRadio});
    chooseFolderButton = new ui::SkinButton(this, "chooseFolderButton", {406, 365},
                                          ui::skin::buttonStrip({20, 20}, {}, Glyph::Folder));
    chooseFolderButton->setToolTip(QStringLiteral("Choose the output folder"));
    // clicked comes from the user's clicks and not from setChecked(), so code that checks one of
    // these radio buttons has to call applyDestinationRule() itself, as loadSettingsOnShow() does.
    connect(besideVideoRadio, &QRadioButton::clicked, this, &OutputWindow::onBesideVideoClicked);
    connect(toFolderRadio, &QRadioButton::clicked, this, &OutputWindow::onToFolderClicked);
    connect(chooseFolderButton, &ui::SkinButton::clicked, this, &OutputWindow::onChooseFolderClicked);

    makeLabel(this, QStringLiteral("Format :"), 24, 395);
    formatCombo = makeList(this, "formatCombo", {120, 392, 281, 22}, itemList(kOutputFormatItems), 0);
    // This signal also fires when code changes the index, so loading a saved format switches the
    // group too. It is connected after the list is filled because the handler walks groups_, whose
    // pointers are null until buildFormatGroups() has run.
    connect(formatCombo, &QComboBox::currentIndexChanged, this, &OutputWindow::onFormatChanged);

    delayLabel = makeLabel(this, QStringLiteral("Speed (Sec.):"), 24, 421);
    delayCombo = makeList(this, "delayCombo", {120, 418, 104, 22},
                          {QStringLiteral("No Time Delay"), QStringLiteral("0.05 Sec."), QStringLiteral("0.1 Sec."),
                           QStringLiteral("0.5 Sec."), QStringLiteral("0.8 Sec."), QStringLiteral("1 Sec."),
                           QStringLiteral("2 Sec."), QStringLiteral("5 Sec.")},
                          2);
    // The edit lies over the list's text, leaving the list's arrow free.
    delayEdit = new QLineEdit(QStringLiteral("0.1"), this);
    delayEdit->setObjectName(QStringLiteral("delayEdit"));
    // The edit sits one pixel inside the list and ends at x 204, while the list ends at 224, so 20
    // pixels remain for the arrow.
    delayEdit->setGeometry(121, 419, 83, 20);
    delayEdit->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 0; }"));
    delayEdit->installEventFilter(this);
    // A preset travels one way: the list writes the edit, and the edit's textChanged then sets the
    // preview interval. Typed and chosen delays thus share the same last step, and the edit's text
    // is what a run receives.
    connect(delayCombo, &QComboBox::activated, this, &OutputWindow::onDelayPresetChosen);
    connect(delayEdit, &QLineEdit::textChanged, this, &OutputWindow::onDelayEdited);

    cycleLabel = makeLabel(this, QStringLiteral("Cycle:"), 238, 421);
    cycleCombo = makeList(this, "cycleCombo", {279, 418, 122, 22}, itemList(kCycleItems), 0);
    // "Always cycling" whole: the list may reach the folder button's right edge.
    cycleCombo->ensurePolished();
    // The wanted width is held between 122 and 147 pixels. A hint of 160 becomes 147, which ends
    // at 279 + 147 = 426, the right edge of the folder button (406 + 20). The style has to be
    // applied beforehand, or the hint could be measured with the wrong font.
    cycleCombo->resize(std::clamp(cycleCombo->sizeHint().width(), 122, 426 - 279), 22);
    connect(cycleCombo, &QComboBox::activated, this, &OutputWindow::onCycleChanged);

    generateButton = new ui::SkinButton(this, "generateButton", {24, 456}, ui::skin::generateStrip());
    generateButton->setToolTip(QStringLiteral("Generate"));
    connect(generateButton, &ui::SkinButton::clicked, this, &OutputWindow::onGenerateClicked);

    gifHintTop = makeLabel(this, QStringLiteral("Output progress may take up to 100 seconds. If you want to get faster"),
                        24, 553, 13);
    gifHintMiddle = makeLabel(
        this, QStringLiteral("speed and smaller file size, you can select \"Windows 256 Colors\" or "), 24, 567, 13);
    gifHintBottom = makeLabel(
        this, QStringLiteral("\"Netscape 216 Colors\", but the quality is lower than \"Best Quality\"."), 24, 581, 13);
    for (QLabel* hint : {gifHintTop, gifHintMiddle, gifHintBottom})
        hint->setStyleSheet(QStringLiteral("color: #6b7a8c;"));
}

void OutputWindow::buildFormatGroups()
{
    gifGroup = makeGroup(this, "gifGroup");
    colourReductionCombo = makeList(gifGroup, "colourReductionCombo", {12, 20, 180, 22}, itemList(kColorReductionItems), 0);
    connect(colourReductionCombo, &QComboBox::activated, this, &OutputWindow::onDelayPresetChosen);
    ditherCheck = makeCheck(gifGroup, "ditherCheck", QStringLiteral("Dither Color"), 12, 47, true);
    buildFitting();

    jpegGroup = makeGroup(this, "jpegGroup");
    jpegQualitySlider = makeQualityScale(jpegGroup, "jpegQualitySlider", 1, 100, 80, jpegQualityLabel);
    jpegQualityLabel->setObjectName(QStringLiteral("jpegQualityLabel"));
    // Connected after the initial value is set, so the label has no number yet; resetOnActivate()
    // fills it in when the window is shown.
    connect(jpegQualitySlider, &QSlider::valueChanged, this, &OutputWindow::onJpegQualityChanged);

    webpGroup = makeGroup(this, "webpGroup");
    webpQualitySlider = makeQualityScale(webpGroup, "webpQualitySlider", 0, 100, 75, webpQualityLabel);
    webpQualityLabel->setObjectName(QStringLiteral("webpQualityLabel"));
    webpLosslessCheck = makeCheck(webpGroup, "webpLosslessCheck", QStringLiteral("Lossless"), 197, 64, false);
    connect(webpQualitySlider, &QSlider::valueChanged, this, &OutputWindow::onWebpQualityChanged);
    // Lossless WebP has no quality to choose.
    connect(webpLosslessCheck, &QCheckBox::toggled, webpQualitySlider, &QSlider::setDisabled);

    bmpGroup = makeGroup(this, "bmpGroup");
    bmpMonoRadio = makeRadio(bmpGroup, "bmpMonoRadio", QStringLiteral("B/W"), 12, 22);
    bmpDitheredMonoRadio = makeRadio(bmpGroup, "bmpDitheredMonoRadio", QStringLiteral("B/W_Dithering"), 12, 46);
    bmp16Radio = makeRadio(bmpGroup, "bmp16Radio", QStringLiteral("16 Color"), 12, 70);
    bmp256Radio = makeRadio(bmpGroup, "bmp256Radio", QStringLiteral("256 Color"), 140, 22);
    bmpTrueColourRadio = makeRadio(bmpGroup, "bmpTrueColourRadio", QStringLiteral("24-Bit True Color"), 140, 46, true);
    makeExclusive(bmpGroup, {bmpMonoRadio, bmpDitheredMonoRadio, bmp16Radio, bmp256Radio, bmpTrueColourRadio});

    tgaGroup = makeGroup(this, "tgaGroup");
    tgaMonoRadio = makeRadio(tgaGroup, "tgaMonoRadio", QStringLiteral("Monochrome"), 12, 22);
    tga256Radio = makeRadio(tgaGroup, "tga256Radio", QStringLiteral("256 Color"), 12, 46);
    tgaTrueColourRadio = makeRadio(tgaGroup, "tgaTrueColourRadio", QStringLiteral("24-Bit True Color"), 12, 70, true);
    makeExclusive(tgaGroup, {tgaMonoRadio, tga256Radio, tgaTrueColourRadio});
    tgaCompressionCheck = makeCheck(tgaGroup, "tgaCompressionCheck", QStringLiteral("Compression"), 160, 22, false);

    tiffGroup = makeGroup(this, "tiffGroup");
    tiffMonoRadio = makeRadio(tiffGroup, "tiffMonoRadio", QStringLiteral("Monochrome"), 12, 22);
    tiff256Radio = makeRadio(tiffGroup, "tiff256Radio", QStringLiteral("256 Color"), 12, 46);
    tiffTrueColourRadio = makeRadio(tiffGroup, "tiffTrueColourRadio", QStringLiteral("24-Bit True Color"), 12, 70, true);
    makeExclusive(tiffGroup, {tiffMonoRadio, tiff256Radio, tiffTrueColourRadio});
    makeLabel(tiffGroup, QStringLiteral("Compression :"), 160, 22);
    // outputChoices() casts the selected index straight to TiffCompression, so the order of these
    // items must match that enum.
    tiffCompressionCombo = makeList(tiffGroup, "tiffCompressionCombo", {160, 44, 109, 22},
                             {QStringLiteral("UNCOMPRESSED"), QStringLiteral("LZW"), QStringLiteral("JPEG"),
                              QStringLiteral("ZIP")},
                             0);

    icoGroup = makeGroup(this, "icoGroup");
    ico16PixelRadio = makeRadio(icoGroup, "ico16PixelRadio", QStringLiteral("16*16"), 12, 22);
    ico32PixelRadio = makeRadio(icoGroup, "ico32PixelRadio", QStringLiteral("32*32"), 12, 46, true);
    ico64PixelRadio = makeRadio(icoGroup, "ico64PixelRadio", QStringLiteral("64*64"), 12, 70);
    // The sizes are grouped before the colour radio buttons exist. While both sets were ungrouped
    // under the same parent, checking "256 Color" below would clear "32*32".
    makeExclusive(icoGroup, {ico16PixelRadio, ico32PixelRadio, ico64PixelRadio});
    ico16ColourRadio = makeRadio(icoGroup, "ico16ColourRadio", QStringLiteral("16 Color"), 90, 22);
    ico256ColourRadio = makeRadio(icoGroup, "ico256ColourRadio", QStringLiteral("256 Color"), 90, 46, true);
    icoTrueColourRadio = makeRadio(icoGroup, "icoTrueColourRadio", QStringLiteral("16M Color"), 90, 70);
    makeExclusive(icoGroup, {ico16ColourRadio, ico256ColourRadio, icoTrueColourRadio});
    icoTransparentCheck = makeCheck(icoGroup, "icoTransparentCheck", QStringLiteral("TranspColor "), 178, 22, false);
    icoColourSwatch = new QLabel(icoGroup);
    icoColourSwatch->setObjectName(QStringLiteral("icoColourSwatch"));
    icoColourSwatch->setGeometry(186, 48, 57, 17);
    icoColourSwatch->setCursor(Qt::PointingHandCursor);
    icoColourSwatch->setToolTip(QStringLiteral("The colour made transparent"));
    icoColourSwatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid #8ea0b4; }").arg(icoTransparentColour.name()));
    // A plain label has no click signal, so eventFilter() turns a press on the swatch into
    // onIcoColourPressed().
    icoColourSwatch->installEventFilter(this);

    // showFormatGroup() hides exactly the groups in this array. A format group left out would stay
    // visible beneath or above the next one chosen.
    groups_ = {gifGroup, jpegGroup, webpGroup, bmpGroup, tgaGroup, tiffGroup, icoGroup};
}

// Settings, activation and the format groups.

void OutputWindow::showEvent(QShowEvent* event)
{
    BorderlessDialog::showEvent(event);
    // Loading comes before the reset, because the reset writes the labels and picks the format
    // group from the values just loaded.
    loadSettingsOnShow();
    resetOnActivate();
}

void OutputWindow::loadSettingsOnShow()
{
    const OutputSettings settings = readOutputSettings(settingsPlaces_);
    folderEdit->setText(QString::fromStdString(settings.outputDir));
    (settings.toFolder() ? toFolderRadio : besideVideoRadio)->setChecked(true);
    webpQualitySlider->setValue(settings.webpQuality);
    webpLosslessCheck->setChecked(settings.webpLossless);
    // An index outside the list leaves nothing selected (-1). No format group is then shown, and
    // outputChoices() falls back to the first format.
    formatCombo->setCurrentIndex(settings.outputFormat);
    showPlayOrder(settings.play);
    markUnavailableFormats(*formatCombo);
    fitUnderCombo->setCurrentText(QString::fromStdString(settings.fitUnder));
    lossySpin->setValue(settings.lossy);
    // The radio button was checked by code, which sends no clicked signal, so the captions and the
    // folder field have to be brought into line here.
    applyDestinationRule();
}

void OutputWindow::resetOnActivate()
{
    // The labels are refreshed directly because a slider sends valueChanged only when its value
    // differs. A JPEG quality still at its initial 80 would otherwise keep showing "Quality :"
    // without a number.
    onJpegQualityChanged();
    onWebpQualityChanged();
    progressGauge->setValue(0);
    progressLabel->setText(QStringLiteral("Current Progress :"));
    showFormatGroup();
}

void OutputWindow::showFormatGroup()
{
    // Everything is hidden before one group is shown, since they all occupy the same spot.
    for (QGroupBox* group : groups_)
        group->hide();
    for (QLabel* hint : {gifHintTop, gifHintMiddle, gifHintBottom})
        hint->setVisible(formatCombo->currentIndex() == int(OutputFormat::AnimatedGif));
    QGroupBox* shown = nullptr;
    // The list index is taken as the OutputFormat value, so the items and the enum must keep the
    // same order. No selection, or a format without options, ends in the default case and leaves
    // the area empty.
    switch (OutputFormat(formatCombo->currentIndex())) {
    case OutputFormat::AnimatedGif: shown = gifGroup; break;
    case OutputFormat::Jpeg: shown = jpegGroup; break;
    case OutputFormat::WebP: shown = webpGroup; break;
    case OutputFormat::Bmp: shown = bmpGroup; break;
    case OutputFormat::Tga: shown = tgaGroup; break;
    case OutputFormat::Tiff: shown = tiffGroup; break;
    case OutputFormat::Ico: shown = icoGroup; break;
    default: break;
    }
    if (shown) {
        shown->move(kGroupPlace);
        shown->show();
    }
}

void OutputWindow::onFormatChanged() { showFormatGroup(); }

// Destination.

void OutputWindow::applyDestinationRule()
{
    // This one radio button decides both captions and the enabled state; its partner is always the
    // opposite because they share an exclusive group.
    const bool toFolder = toFolderRadio->isChecked();
    setCaptionColour(besideVideoRadio, toFolder ? kOtherCaption : kChosenCaption);
    setCaptionColour(toFolderRadio, toFolder ? kChosenCaption : kOtherCaption);
    folderEdit->setEnabled(toFolder);
    chooseFolderButton->setEnabled(toFolder);
}

void OutputWindow::onBesideVideoClicked() { applyDestinationRule(); }

void OutputWindow::onToFolderClicked()
{
    // The rule runs first because it enables the edit, and a disabled widget cannot take the
    // focus.
    applyDestinationRule();
    folderEdit->setFocus();
}

void OutputWindow::onFolderEditClicked()
{
    if (!toFolderRadio->isChecked())
        return;
    applyDestinationRule();
    chooseFolderButton->showRestingFace();
}

void OutputWindow::onChooseFolderClicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Choose the output folder"),
                                                             shell::homeFolder());
    // Cancelling the dialog returns an empty string, and the folder already entered is then kept.
    if (!folder.isEmpty())
        folderEdit->setText(QDir::toNativeSeparators(folder));
}

// Format options.

void OutputWindow::onJpegQualityChanged() { jpegQualityLabel->setText(QStringLiteral("Quality : %1").arg(jpegQualitySlider->value())); }

void OutputWindow::onWebpQualityChanged() { webpQualityLabel->setText(QStringLiteral("Quality : %1").arg(webpQualitySlider->value())); }

void OutputWindow::onDelayPresetChosen()
{
    // Setting the text also runs onDelayEdited() when the text changes, so the preview takes up
    // the preset at once. The text is then selected so that typing replaces it.
    delayEdit->setText(QString::fromStdString(delayTextForItem(delayCombo->currentText().toStdString())));
    delayEdit->setFocus();
    delayEdit->selectAll();
}

// Changing the interval of a running timer restarts its wait, so a new delay applies from the next
// tick without stopping the preview.
void OutputWindow::onDelayEdited() { previewTimer.setInterval(previewIntervalMs(delayEdit->text().toStdString())); }

void OutputWindow::onCycleChanged() { loopSetting = loopSettingForCycle(cycleCombo->currentIndex()); }

void OutputWindow::onIcoColourPressed()
{
    // The colour matters only when transparency is on, so the swatch does not respond while the
    // box is unchecked.
    if (!icoTransparentCheck->isChecked())
        return;
    const QColor chosen = QColorDialog::getColor(icoTransparentColour, this, QStringLiteral("Transparent colour"));
    // A cancelled dialog gives an invalid colour, and the current one stays.
    if (!chosen.isValid())
        return;
    icoTransparentColour = chosen;
    icoColourSwatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid #8ea0b4; }").arg(icoTransparentColour.name()));
}

bool OutputWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == delayEdit && event->type() == QEvent::KeyPress) {
        // Printable keys other than digits and "." are dropped; editing and
        // shortcut keys (backspace, delete, arrows, paste) pass.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Returning true swallows the key before the edit sees it. A plain "a" is dropped;
        // backspace carries an unprintable character and arrows carry no text, so both pass, and
        // Ctrl+V passes by its modifier. Pasted text is not checked here, so whatever reads the
        // delay cannot assume digits and dots.
        if (!shortcut && text.size() == 1 && text[0].isPrint() && !delayKeyAccepted(text[0].unicode()))
            return true;
    }
    // These handlers only add to the press. The event still goes on to the base class, so a click
    // in the folder edit places the cursor as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == folderEdit)
            onFolderEditClicked();
        else if (watched == icoColourSwatch)
            onIcoColourPressed();
    }
    return BorderlessDialog::eventFilter(watched, event);
}

OutputChoices OutputWindow::outputChoices() const
{
    OutputChoices c;
    c.toFolder = toFolderRadio->isChecked();
    c.folder = folderEdit->text().toStdString();
    // With nothing selected the index is -1, which becomes 0, so the cast gets an index that
    // belongs to a listed format. The other list indexes below are guarded for the same reason.
    c.format = OutputFormat(std::clamp(formatCombo->currentIndex(), 0, int(kOutputFormatItems.size()) - 1));
    c.colorReduction = std::max(0, colourReductionCombo->currentIndex());
    c.dither = ditherCheck->isChecked();
    c.lossy = lossySpin->value();
    // An unreadable limit and no limit both end up as 0 here. onGenerateClicked() therefore calls
    // fitUnderReadable() first, so a mistyped limit does not run as "no limit".
    c.maxSizeBytes = fitUnderBytes().value_or(0);
    c.delayText = delayEdit->text().toStdString();
    c.cycle = std::max(0, cycleCombo->currentIndex());
    c.loopSetting = loopSetting;
    c.play = playOrder();
    c.webpQuality = webpQualitySlider->value();
    c.webpLossless = webpLosslessCheck->isChecked();
    StillOptions& s = c.still;
    s.jpegQuality = jpegQualitySlider->value();
    // At most one button of the set is checked, so the order of the tests does not affect the
    // result. The last branch covers the button that is checked at the start, 24-bit colour.
    s.bmp = bmpMonoRadio->isChecked()    ? BmpColors::BlackWhite
            : bmpDitheredMonoRadio->isChecked() ? BmpColors::BlackWhiteDithered
            : bmp16Radio->isChecked()  ? BmpColors::Colors16
            : bmp256Radio->isChecked() ? BmpColors::Colors256
                                   : BmpColors::TrueColor;
    auto threeWay = [](QRadioButton* mono, QRadioButton* c256) {
        return mono->isChecked() ? StillColors::Monochrome
               : c256->isChecked() ? StillColors::Colors256
                                   : StillColors::TrueColor;
    };
    s.tga = threeWay(tgaMonoRadio, tga256Radio);
    s.tgaCompression = tgaCompressionCheck->isChecked();
    s.tiff = threeWay(tiffMonoRadio, tiff256Radio);
    s.tiffCompression = TiffCompression(std::clamp(tiffCompressionCombo->currentIndex(), 0, 3));
    // 32 is the fallback, matching the size checked at the start, so its radio button needs no
    // test.
    s.iconSize = ico16PixelRadio->isChecked() ? 16 : ico64PixelRadio->isChecked() ? 64 : 32;
    s.icon = ico16ColourRadio->isChecked() ? IconColors::Colors16 : icoTrueColourRadio->isChecked() ? IconColors::TrueColor
                                                                             : IconColors::Colors256;
    s.iconTransparent = icoTransparentCheck->isChecked();
    // QColor gives each channel as 0 to 255, so narrowing to a byte loses nothing. Any alpha is
    // left out.
    s.iconTransparentColor = makeColor(uint8_t(icoTransparentColour.red()), uint8_t(icoTransparentColour.green()), uint8_t(icoTransparentColour.blue()));
    return c;
}

// Generate and close.

void OutputWindow::onGenerateClicked()
{
    // The button serves as a stop button during a run. This second press can arrive while the
    // first call is still inside generateOutput(), so it only asks for a stop and returns;
    // starting another run here would replace generator_ under the first.
    if (generationBusy()) {
        generator_->requestStop();
        return;
    }
    if (!fitUnderReadable())
        return;
    if (decoder_ && clip_ && frames_) {
        stopSizeEstimate();
        // Cleared before each run, so values left from the previous one do not carry over.
        sure_result = sure_yesall = sure_cancel = 0;
        sure_mode = 0;
        // The host is declared before the generator, so it is destroyed after it. Its callbacks
        // capture this window, which therefore has to outlive the run; the close handlers ensure
        // that by refusing to close meanwhile.
        OutputWindowHost host(this, progressGauge);
        host.onStopPreview = [this] {
            previewTimer.stop();
            setPlaying(false);
        };
        host.onOutputNamed = [](const std::string& path) {
            if (!mainWindow)
                return;
            mainWindow->lastOutputPath = QString::fromStdString(path);
            mainWindow->showOutputButton->setEnabled(true);
        };
        host.onDelayTextChanged = [this](const std::string& text) { delayEdit->setText(QString::fromStdString(text)); };
        OutputGenerator generator(*decoder_, *clip_, *frames_, host);
        OutputChoices choices = outputChoices();
        // From here until it is cleared below, the other handlers can reach the run. The generator
        // lives on this function's stack, so the pointer must be reset before the block ends, or
        // generationBusy() would read a destroyed object.
        generator_ = &generator;
        // Override cursors are stacked, so each one set needs exactly one restore, or the wait
        // cursor stays on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const GenerationSummary summary = generator.generateOutput(choices);
        QApplication::restoreOverrideCursor();
        generator_ = nullptr;
        // The reports come after generator_ is cleared, so the window no longer counts as busy
        // while their message boxes are open.
        showFittedSummary(summary);
        showRunReport(summary);
    }
    // Reached whatever the run's outcome, a stopped or failed one included, and also when nothing
    // is attached. A press that only asks for a stop, or an unreadable size limit, returns earlier
    // and saves nothing.
    saveSettings();
}

void OutputWindow::saveSettings()
{
    OutputSettings settings;
    settings.outputDir = folderEdit->text().toStdString();
    settings.outputOption = toFolderRadio->isChecked() ? "1" : "0";
    settings.outputFormat = formatCombo->currentIndex();
    settings.play = playOrder();
    // Speed and crop belong to the clip rather than to a control, so without a clip they keep the
    // defaults of OutputSettings.
    if (clip_) {
        settings.speed = clip_->speed;
        settings.crop = clip_->crop;
    }
    settings.webpQuality = webpQualitySlider->value();
    settings.webpLossless = webpLosslessCheck->isChecked();
    settings.fitUnder = fitUnderCombo->currentText().trimmed().toStdString();
    settings.lossy = lossySpin->value();
    settingsWritten_ = writeOutputSettings(settingsPlaces_, settings);
    // An empty result means that no copy could be written. The warning is skipped once it has been
    // given, and a successful save returns here without touching the flag.
    if (!settingsWritten_.empty() || settingsWarned_)
        return;
    settingsWarned_ = true;
    const auto quoted = [](const std::string& path) { return "\"" + QString::fromStdString(path) + "\""; };
    QStringList places;
    // Unused places are empty and are left out. With two real ones the message reads "A" and "B"
    // cannot be written; with one, the joining word disappears.
    for (const std::string& place : {settingsPlaces_.programCopy, settingsPlaces_.userCopy})
        if (!place.empty())
            places << quoted(place);
    const QString text = QStringLiteral("The output settings could not be saved: ") +
                         places.join(QStringLiteral(" and ")) + QStringLiteral(" cannot be written.");
    QMessageBox::warning(this, QStringLiteral("Framewright"), text);
}

// The run's own messages say it ended; which files failed, and why, and a
// clip that ended before the range did, are told here.
void OutputWindow::showRunReport(const GenerationSummary& summary)
{
    if (!summary.clipEnded.empty())
        QMessageBox::information(this, QStringLiteral("Framewright"), QString::fromStdString(summary.clipEnded));
    // clip_ is used without a test because the caller reaches this only after checking it. The
    // folder is the last output path without its file name: "/a/b/out.gif" gives "/a/b".
    const FailureReport report =
        failureReport(summary, QFileInfo(QString::fromStdString(clip_->lastOutputPath)).path().toStdString());
    if (report.text.empty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Framewright"), QString::fromStdString(report.text),
                    QMessageBox::Ok, this);
    // The details stay folded behind a button of the message box, so a long list of files does not
    // fill the screen.
    box.setDetailedText(QString::fromStdString(report.details));
    box.exec();
}

void OutputWindow::onCloseClicked()
{
    // During a run the first press only asks for a stop and the window stays open; closing takes
    // another press once the run has ended.
    if (generationBusy())
        generator_->requestStop();
    else
        close();
}

void OutputWindow::closeEvent(QCloseEvent* event)
{
    if (generationBusy()) {
        generator_->requestStop();
        // Ignoring the event keeps the window open. The run still uses this window's gauge and
        // callbacks, so it has to unwind before the window may go.
        event->ignore();
        return;
    }
    // The preview and the estimate are stopped first, so neither keeps working for a window that
    // is no longer shown.
    previewTimer.stop();
    stopSizeEstimate();
    BorderlessDialog::closeEvent(event);
}

void OutputWindow::reject()
{
    // Escape reaches a dialog through reject() instead of a close event, so the busy check and the
    // clean-up are repeated here. Stopping the timer a second time has no effect, so it does not
    // matter if both paths run.
    if (generationBusy()) {
        generator_->requestStop();
        return;
    }
    previewTimer.stop();
    stopSizeEstimate();
    BorderlessDialog::reject();
}

} // namespace fw
