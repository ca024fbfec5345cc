// The main window's output choices: the size with its proportion lock, the
// resize filter, images per second, the layout, the effect, and Run.
#include "app/windows/MainWindow.h"

#include "app/core/Effects.h"
#include "app/core/Proportion.h"
#include "app/windows/EffectsChooser.h"
#include "app/windows/OutputWindow.h"
#include "app/windows/GrabProgressDialog.h"
#include "ui/Skin.h"

#include <QMessageBox>
#include <QSignalBlocker>

namespace fw {

void MainWindow::connectOutputChoices()
{
    // `activated` is the user's pick only: the program selects items without running the size choice.
    connect(sizeModeCombo, &QComboBox::activated, this, &MainWindow::onSizeModeChanged);
    connect(constrainCheck, &QCheckBox::clicked, this, &MainWindow::onConstrainClicked);
    for (QSpinBox* side : {widthSpin, heightSpin})
        side->setKeyboardTracking(false);
    connect(widthSpin, &QSpinBox::valueChanged, this, &MainWindow::onWidthChanged);
    connect(heightSpin, &QSpinBox::valueChanged, this, &MainWindow::onHeightChanged);
    widthSpin->installEventFilter(this);
    heightSpin->installEventFilter(this);
    connect(filterCombo, &QComboBox::currentIndexChanged, this, &MainWindow::onFilterChanged);
    connect(rateSpin, &QDoubleSpinBox::valueChanged, this, &MainWindow::onRateChanged);
    connect(generalRadio, &QRadioButton::toggled, this, &MainWindow::onLayoutClicked);
    for (QSpinBox* wall : {rowsSpin, columnsSpin, spacingSpin})
        connect(wall, &QSpinBox::valueChanged, this, &MainWindow::onWallGridChanged);
    connect(effectButton, &ui::SkinButton::clicked, this, &MainWindow::onEffectClicked);
    connect(runButton, &ui::SkinButton::clicked, this, &MainWindow::onRunClicked);
}

void MainWindow::onConstrainClicked()
{
    clip.constrainProportion = constrainCheck->isChecked();
    clip.outputWidth = widthSpin->value();
    clip.outputHeight = heightSpin->value();
    const std::string caption = clip.applyProportionBox();
    if (!caption.empty())
        constrainCheck->setText(QString::fromStdString(caption));
}

void MainWindow::onSizeModeChanged()
{
    // The two values are set as a pair, not corrected against each other.
    clip.constrainActive = false;
    clip.sizePreset = SizePreset(sizeModeCombo->currentIndex());
    const OutputSize original = defaultOutputSize(clip.pictureWidth(), clip.pictureHeight());
    widthSpin->setValue(original.width);
    heightSpin->setValue(original.height);
    if (clip.sizePreset == SizePreset::UserDefined)
        widthSpin->setFocus();
    onConstrainClicked();
}

void MainWindow::resetOutputSize()
{
    sizeModeCombo->setCurrentIndex(int(SizePreset::OriginalSize));
    clip.sizePreset = SizePreset::OriginalSize;
    widthSpin->setValue(clip.pictureWidth());
    heightSpin->setValue(clip.pictureHeight());
    onConstrainClicked();
}

// The side the user gave stays as given and the other follows it by the
// converter's rule. The spin edits report a typed value only when its edit is
// finished (and each arrow step at once), so a number is never corrected
// while it is being typed; the follower is set without answering back.
void MainWindow::onWidthChanged()
{
    if (clip.constrainActive && clip.lockedAspect != 0)
        followSize(heightSpin, fw::heightForWidth(widthSpin->value(), clip.lockedAspect));
    clip.outputWidth = widthSpin->value();
    clip.outputHeight = heightSpin->value();
}

void MainWindow::onHeightChanged()
{
    if (clip.constrainActive)
        followSize(widthSpin, widthForHeight(heightSpin->value(), clip.lockedAspect));
    clip.outputWidth = widthSpin->value();
    clip.outputHeight = heightSpin->value();
}

void MainWindow::followSize(QSpinBox* follower, int value)
{
    const QSignalBlocker quiet(follower);
    follower->setValue(value);
}

void MainWindow::finishSizeEdits()
{
    widthSpin->interpretText();
    heightSpin->interpretText();
}

void MainWindow::onSizeKeyPressed()
{
    // Only the selection changes: the size being typed stays.
    sizeModeCombo->setCurrentIndex(int(SizePreset::UserDefined));
    clip.sizePreset = SizePreset::UserDefined;
}

void MainWindow::onFilterChanged() { clip.resizeFilter = ResizeFilter(filterCombo->currentIndex()); }

void MainWindow::onRateChanged()
{
    clip.imagesPerSecond = rateSpin->value();
    clip.updateRangeSummary();
    totalLabel->setText(QString::fromStdString(clip.totalText()));
}

void MainWindow::onLayoutClicked()
{
    clip.wallLayout = tvWallRadio->isChecked() ? WallLayout::TVWall : WallLayout::General;
}

void MainWindow::onWallGridChanged()
{
    clip.wallRows = rowsSpin->value();
    clip.wallCols = columnsSpin->value();
    clip.wallSpace = spacingSpin->value();
    tvWallRadio->setChecked(true);
}

void MainWindow::onEffectClicked()
{
    effectButton->setEnabled(false);
    effectsChooser->show();
    effectsChooser->slideOut();
}

void MainWindow::showEffect(int tag)
{
    clip.effectName = kEffectNames[size_t(tag)];
    effectNameLabel->setText(QString::fromLatin1(kEffectNames[size_t(tag)]));
    effectIcon->setPicture(ui::skin::effectIcon(tag));
}

void MainWindow::redrawPreview() { video.showLastPicture(); }

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (effectsChooser)
        effectsChooser->mainWindowMoved();
}

void MainWindow::onRunClicked()
{
    // Opening a clip lets clicks through while it reads the file; Run then
    // would find no video yet and ask for one.
    if (!openButton->isEnabled())
        return;
    finishSizeEdits();
    if (decoder.VideoStreamCount() <= 0) {
        QMessageBox::information(this, QStringLiteral("Framewright"), QStringLiteral("Please input video file."));
        return;
    }
    if (clip.sourcePath.empty() || clip.imagesPerSecond == 0)
        return;

    // Playback pauses: the grab and the output run move the decoder, and the
    // output run decodes on a thread of its own that the refresh timer must not meet.
    if (!clip.playStopped)
        onPauseClicked();
    setCursor(Qt::WaitCursor);
    video.seekTo(clip.rangeStartUs);
    clip.frameIndex = clip.frameOfTime(clip.rangeStartUs);
    paintSeekBar();
    showTimeInEdits(startEdits(), clip.rangeStartUs);
    unsetCursor();

    if (grabProgressDialog->exec() == QDialog::Accepted) {
        outputWindow->move(x() + 160, y() - 50);
        outputWindow->exec();
    }
    // The grab and the generation leave the decoder where they stopped.
    video.returnToShownFrame();
}

} // namespace fw
