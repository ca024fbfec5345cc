#include "tests/windows/WithMainWindow.h"

namespace {

using OutputChoices = WithMainWindow;

TEST_F(OutputChoices, OpeningSetsTheVideoSizeAndLocksItsProportion)
{
    open("size-640x480.mp4");
    EXPECT_EQ(form->pic_width->value(), 640);
    EXPECT_EQ(form->pic_height->value(), 480);
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("  Constrain Proportion  1.33 : 1"));

    type(form->pic_width, "320");
    EXPECT_EQ(form->pic_height->value(), 240);
    EXPECT_EQ(form->clip.outputWidth, 320);
    EXPECT_EQ(form->clip.outputHeight, 240);
    // Typing in a size edit makes the size the user's own, without resetting it.
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("User-defined"));
    EXPECT_EQ(form->clip.sizePreset, fw::SizePreset::UserDefined);

    // Another video resets the size, and only the size.
    form->ComboBox1->setCurrentIndex(0);
    form->IPS->setValue(3);
    form->RadioButton2->setChecked(true);
    open("size-1280x720.mp4");
    EXPECT_EQ(form->pic_width->value(), 1280);
    EXPECT_EQ(form->pic_height->value(), 720);
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("Original Size"));
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("  Constrain Proportion  1.78 : 1"));
    EXPECT_EQ(form->clip.resizeFilter, fw::ResizeFilter::Smooth);
    EXPECT_EQ(form->clip.imagesPerSecond, 3);
    EXPECT_EQ(form->clip.wallLayout, fw::WallLayout::TVWall);
}

TEST_F(OutputChoices, WidthAndHeightCorrectEachOtherThroughTheRoundedRatio)
{
    // A ratio of 3: a width of 100 gives the height 33, which gives the width 99 back.
    form->CheckBox5->click();  // off
    form->pic_width->setValue(300);
    form->pic_height->setValue(100);
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("  Constrain Proportion"));
    form->CheckBox5->click();  // on: locks 300 : 100
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("  Constrain Proportion  3 : 1"));
    form->pic_width->setValue(100);
    EXPECT_EQ(form->pic_height->value(), 33);
    EXPECT_EQ(form->pic_width->value(), 99);
    EXPECT_EQ(form->clip.outputWidth, 99);
    EXPECT_EQ(form->clip.outputHeight, 33);
}

TEST_F(OutputChoices, AnUncheckedBoxLeavesTheOtherValueAndCheckingItLocksTheNewRatio)
{
    open("size-640x480.mp4");
    form->CheckBox5->click();
    type(form->pic_height, "100");
    EXPECT_EQ(form->pic_width->value(), 640);
    form->CheckBox5->click();
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("  Constrain Proportion  6.4 : 1"));
    type(form->pic_height, "50");
    EXPECT_EQ(form->pic_width->value(), 320);
}

TEST_F(OutputChoices, BeforeAnyVideoTheRatioIsZero)
{
    type(form->pic_width, "200");
    EXPECT_EQ(form->pic_height->value(), 0);  // no ratio: nothing to correct
    type(form->pic_height, "150");
    EXPECT_EQ(form->pic_width->value(), 0);   // the height corrects the width by a ratio of 0
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("Constrain Proportion"));
}

TEST_F(OutputChoices, ChoosingUserDefinedResetsTheSizeAndPutsTheCursorInTheWidth)
{
    open("size-640x480.mp4");
    form->show();
    form->CheckBox5->click();
    type(form->pic_width, "123");
    type(form->pic_height, "45");
    ASSERT_EQ(form->ComboBox2->currentIndex(), 1);  // selected by the keys, size kept
    ASSERT_EQ(form->pic_width->value(), 123);
    form->CheckBox5->click();
    form->IPS->setFocus();

    QTest::keyClick(form->ComboBox2, Qt::Key_Up);    // the user picks "Original Size" ...
    QTest::keyClick(form->ComboBox2, Qt::Key_Down);  // ... and "User-defined" again
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("User-defined"));
    EXPECT_EQ(form->pic_width->value(), 640);
    EXPECT_EQ(form->pic_height->value(), 480);
    EXPECT_EQ(form->CheckBox5->text(), QStringLiteral("  Constrain Proportion  1.33 : 1"));
    EXPECT_EQ(form->focusWidget(), form->pic_width);  // the window's focus, active or not
    EXPECT_EQ(form->clip.sizePreset, fw::SizePreset::UserDefined);
}

TEST_F(OutputChoices, ChangingTheWallGridSelectsTVWall)
{
    for (QSpinBox* edit : {form->row_info, form->col_info, form->space_info}) {
        form->RadioButton1->click();
        ASSERT_EQ(form->clip.wallLayout, fw::WallLayout::General);
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_TRUE(form->RadioButton2->isChecked()) << edit->objectName().toStdString();
        EXPECT_EQ(form->clip.wallLayout, fw::WallLayout::TVWall);
    }
    // "General" afterwards keeps the grid.
    form->RadioButton1->click();
    EXPECT_EQ(form->clip.wallLayout, fw::WallLayout::General);
    EXPECT_EQ(form->row_info->value(), 6);
    EXPECT_EQ(form->col_info->value(), 6);
    EXPECT_EQ(form->space_info->value(), 9);
    EXPECT_EQ(form->clip.wallRows, 6);
    EXPECT_EQ(form->clip.wallCols, 6);
    EXPECT_EQ(form->clip.wallSpace, 9);
}

TEST_F(OutputChoices, ImagesPerSecondUpdateTheEstimate)
{
    // Before any video the estimate follows too: an empty range gives one image.
    form->IPS->setValue(2);
    EXPECT_EQ(form->total_info->text(), QStringLiteral("Total about:1 frames."));

    open("counter-25fps-10s.mp4");
    form->IPS->setValue(1);
    EXPECT_EQ(form->total_info->text(), QStringLiteral("Total about:11 frames."));
    form->IPS->setValue(2.5);
    EXPECT_EQ(form->total_info->text(), QStringLiteral("Total about:26 frames."));
    EXPECT_EQ(form->clip.imagesPerSecond, 2.5);
}

TEST_F(OutputChoices, TheFilterListSetsTheResizeFilter)
{
    const fw::ResizeFilter filters[] = {fw::ResizeFilter::Smooth, fw::ResizeFilter::Sharpen, fw::ResizeFilter::Sawtooth};
    for (int item : {2, 0, 1}) {
        form->ComboBox1->setCurrentIndex(item);
        EXPECT_EQ(form->clip.resizeFilter, filters[item]);
    }
}

} // namespace
