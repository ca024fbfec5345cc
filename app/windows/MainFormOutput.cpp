// The main window's output choices: the size with its proportion lock, the
// resize filter, images per second, the layout, the effect, and Run.
#include "app/windows/MainForm.h"

#include "app/core/Effects.h"
#include "app/core/Rounding.h"
#include "app/windows/EffectsForm.h"
#include "app/windows/RunForm.h"
#include "app/windows/WaitForm.h"
#include "ui/Skin.h"

#include <QMessageBox>

namespace fw {

void TForm1::connectOutputChoices()
{
    // `activated` is the user's pick only: the program selects items without running the size choice.
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    connect(CheckBox5, &QCheckBox::clicked, this, &TForm1::CheckBox5Click);
    connect(pic_width, &QSpinBox::valueChanged, this, &TForm1::pic_widthChange);
    connect(pic_height, &QSpinBox::valueChanged, this, &TForm1::pic_heightChange);
    pic_width->installEventFilter(this);
    pic_height->installEventFilter(this);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::ComboBox1Change);
    connect(IPS, &QDoubleSpinBox::valueChanged, this, &TForm1::IPSChange);
    connect(RadioButton1, &QRadioButton::toggled, this, &TForm1::RadioButtonClick);
    for (QSpinBox* wall : {row_info, col_info, space_info})
        connect(wall, &QSpinBox::valueChanged, this, &TForm1::wallGridChange);
    connect(VekButton1, &ui::TVekButton::OnClick, this, &TForm1::VekButton1Click);
    connect(RUN_BUTTON, &ui::TVekButton::OnClick, this, &TForm1::RUN_BUTTONClick);
}

void TForm1::CheckBox5Click()
{
    clip.constrainProportion = CheckBox5->isChecked();
    clip.outputWidth = pic_width->value();
    clip.outputHeight = pic_height->value();
    const std::string caption = clip.applyProportionBox();
    if (!caption.empty())
        CheckBox5->setText(QString::fromStdString(caption));
}

void TForm1::ComboBox2Change()
{
    // The two values are set as a pair, not corrected against each other.
    clip.constrainActive = false;
    clip.sizePreset = SizePreset(ComboBox2->currentIndex());
    pic_width->setValue(clip.videoWidth);
    pic_height->setValue(clip.videoHeight);
    if (clip.sizePreset == SizePreset::UserDefined)
        pic_width->setFocus();
    CheckBox5Click();
}

void TForm1::resetOutputSize()
{
    ComboBox2->setCurrentIndex(int(SizePreset::OriginalSize));
    clip.sizePreset = SizePreset::OriginalSize;
    pic_width->setValue(clip.videoWidth);
    pic_height->setValue(clip.videoHeight);
    CheckBox5Click();
}

// Setting the other value raises that edit's change in turn (when it differs),
// so the two correct each other until a recomputation gives the value already
// there: with a ratio of 3, a width of 100 becomes 99 through the height 33.
void TForm1::pic_widthChange()
{
    clip.outputWidth = pic_width->value();
    if (clip.constrainActive && clip.lockedAspect != 0)
        pic_height->setValue(int(roundHalfEven(double(pic_width->value()) / clip.lockedAspect)));
}

void TForm1::pic_heightChange()
{
    clip.outputHeight = pic_height->value();
    if (clip.constrainActive)
        pic_width->setValue(int(roundHalfEven(double(pic_height->value()) * clip.lockedAspect)));
}

void TForm1::pic_sizeKeyPress()
{
    // Only the selection changes: the size being typed stays.
    ComboBox2->setCurrentIndex(int(SizePreset::UserDefined));
    clip.sizePreset = SizePreset::UserDefined;
}

void TForm1::ComboBox1Change() { clip.resizeFilter = ResizeFilter(ComboBox1->currentIndex()); }

void TForm1::IPSChange()
{
    clip.imagesPerSecond = IPS->value();
    clip.updateRangeSummary();
    total_info->setText(QString::fromStdString(clip.totalText()));
}

void TForm1::RadioButtonClick()
{
    clip.wallLayout = RadioButton2->isChecked() ? WallLayout::TVWall : WallLayout::General;
}

void TForm1::wallGridChange()
{
    clip.wallRows = row_info->value();
    clip.wallCols = col_info->value();
    clip.wallSpace = space_info->value();
    RadioButton2->setChecked(true);
}

void TForm1::VekButton1Click()
{
    VekButton1->setEnabled(false);
    Form3->show();
    Form3->slideOut();
}

void TForm1::showEffect(int tag)
{
    clip.effectName = kEffectNames[size_t(tag)];
    Label11->setText(QString::fromLatin1(kEffectNames[size_t(tag)]));
    effects_Image->setPicture(ui::skin::effectIcon(tag));
}

void TForm1::redrawPreview() { video.showLastPicture(); }

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (Form3)
        Form3->mainWindowMoved();
}

void TForm1::RUN_BUTTONClick()
{
    if (FAVProbe.VideoStreamCount() <= 0) {
        QMessageBox::information(this, QStringLiteral("Framewright"), QStringLiteral("Please input video file."));
        return;
    }
    if (clip.sourcePath.empty() || clip.imagesPerSecond == 0)
        return;

    // Playback pauses: the grab and the output run move the decoder, and the
    // output run decodes on a thread of its own that the refresh timer must not meet.
    if (!clip.playStopped)
        PAUSE_BUTTONClick();
    setCursor(Qt::WaitCursor);
    video.seekTo(clip.rangeStartUs);
    clip.frameIndex = clip.frameOfTime(clip.rangeStartUs);
    PaintBox1Paint();
    showTimeInEdits(startEdits(), clip.rangeStartUs);
    unsetCursor();

    if (Form_wait->exec() == QDialog::Rejected)
        return;
    RUN_FORM->move(x() + 160, y() - 50);
    RUN_FORM->exec();
}

} // namespace fw
