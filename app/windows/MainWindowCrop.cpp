// The main window's crop and speed: the crop editor over the preview and the
// speed beside the images per second. The output size follows the crop.
#include "app/core/NumberText.h"
#include "app/core/PlayOrder.h"
#include "app/core/Proportion.h"
#include "app/windows/CropEditor.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>

namespace fw {
namespace {

QString speedText(double speed) { return QString::fromStdString(writeNumber(speed)) + QLatin1Char('x'); }

}  // namespace

void MainWindow::buildCropAndSpeed()
{
    cropEditor = new CropEditor(previewPanel);
    connect(cropEditor, &CropEditor::cropChanged, this, &MainWindow::onCropChanged);

    speedCombo = new QComboBox(this);
    speedCombo->setObjectName(QStringLiteral("speedCombo"));
    speedCombo->setEditable(true);
    speedCombo->setInsertPolicy(QComboBox::NoInsert);
    for (double preset : kSpeedPresets)
        speedCombo->addItem(speedText(preset));
    speedCombo->setCurrentText(speedText(1));
    speedCombo->setGeometry(724, 340, 58, 22);
    speedCombo->setToolTip(QStringLiteral("Speed: 0.25x to 4x"));
    connect(speedCombo, &QComboBox::activated, this, &MainWindow::onSpeedChosen);
    connect(speedCombo->lineEdit(), &QLineEdit::editingFinished, this, &MainWindow::onSpeedChosen);
}

void MainWindow::onSpeedChosen()
{
    const auto speed = parseSpeed(speedCombo->currentText().toStdString());
    if (!speed) {
        // The field goes back to its last good value.
        speedCombo->setCurrentText(speedText(clip.speed));
        QMessageBox::warning(this, QStringLiteral("Framewright"), QStringLiteral("The speed is a number from 0.25 to 4."));
        return;
    }
    clip.speed = *speed;
    speedCombo->setCurrentText(speedText(clip.speed));
    onRateChanged();
}

void MainWindow::startCropAndSpeed()
{
    // A saved crop serves the next video of the same size (a series from one camera or screen).
    const OutputSettings saved = outputWindow ? outputWindow->savedSettings() : OutputSettings{};
    if (!speedRestored_) {
        speedRestored_ = true;
        clip.speed = saved.speed;
        speedCombo->setCurrentText(speedText(clip.speed));
    }
    cropEditor->startVideo(clip.videoWidth, clip.videoHeight, saved.crop);
    clip.crop = cropEditor->crop();
}

void MainWindow::onCropChanged()
{
    clip.crop = cropEditor->crop();
    // The output size applies to the cropped picture: the original size is
    // the crop's; a size of the user's keeps its width and follows the crop's
    // proportion when that is constrained.
    if (clip.sizePreset == SizePreset::OriginalSize) {
        const QSignalBlocker quietWidth(widthSpin), quietHeight(heightSpin);
        widthSpin->setValue(clip.pictureWidth());
        heightSpin->setValue(clip.pictureHeight());
    } else if (clip.constrainProportion && clip.pictureHeight() > 0) {
        const QSignalBlocker quiet(heightSpin);
        heightSpin->setValue(fw::heightForWidth(widthSpin->value(), double(clip.pictureWidth()) / clip.pictureHeight()));
    }
    onConstrainClicked();
    redrawPreview();
}

}  // namespace fw
