/*
 * Checks how the output controls (size, proportion lock, filter, rate and wall grid) act on each
 * other and on the clip's settings. Tests change a control by keys, by clicks or by setting its
 * value, then compare the other controls and the fields of form->clip. Opening a video sets the
 * size and the locked ratio, so tests that depend on these open a clip first; others start without
 * one to pin down the empty state.
 */
#include "tests/windows/WithMainWindow.h"

namespace {

using OutputChoices = WithMainWindow;

TEST_F(OutputChoices, OpeningSetsTheVideoSizeAndLocksItsProportion)
{
    open("size-640x480.mp4");
    EXPECT_EQ(form->widthSpin->value(), 640);
    EXPECT_EQ(form->heightSpin->value(), 480);
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("  Constrain Proportion  1.33 : 1"));

    // The height follows through the locked ratio: 320 at 640 : 480 gives 240.
    type(form->widthSpin, "320");
    EXPECT_EQ(form->heightSpin->value(), 240);
    EXPECT_EQ(form->clip.outputWidth, 320);
    EXPECT_EQ(form->clip.outputHeight, 240);
    // Typing in a size edit makes the size the user's own, without resetting it.
    EXPECT_EQ(form->sizeModeCombo->currentText(), QStringLiteral("User-defined"));
    EXPECT_EQ(form->clip.sizePreset, fw::SizePreset::UserDefined);

    // Another video resets the size, and only the size.
    form->filterCombo->setCurrentIndex(0);
    // Filter, rate and wall layout are set before the second open, so the checks at the end can
    // tell a size reset from a reset of everything.
    form->rateSpin->setValue(3);
    form->tvWallRadio->setChecked(true);
    open("size-1280x720.mp4");
    EXPECT_EQ(form->widthSpin->value(), 1280);
    EXPECT_EQ(form->heightSpin->value(), 720);
    EXPECT_EQ(form->sizeModeCombo->currentText(), QStringLiteral("Original Size"));
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("  Constrain Proportion  1.78 : 1"));
    EXPECT_EQ(form->clip.resizeFilter, fw::ResizeFilter::Smooth);
    EXPECT_EQ(form->clip.imagesPerSecond, 3);
    EXPECT_EQ(form->clip.wallLayout, fw::WallLayout::TVWall);
}

TEST_F(OutputChoices, TheGivenSideStaysAndTheOtherFollowsTheRoundedRatio)
{
    // A ratio of 3: a width of 100 gives the height 33 and stays 100 (the
    // height does not correct it back to 99).
    form->constrainCheck->click();  // off
    // With the box off the two values can be set freely, even with no video open.
    form->widthSpin->setValue(300);
    form->heightSpin->setValue(100);
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("  Constrain Proportion"));
    form->constrainCheck->click();  // on: locks 300 : 100
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("  Constrain Proportion  3 : 1"));
    // 100 / 3 is 33.33, so the height becomes 33. Following that change back would give 33 * 3 =
    // 99, which is why a corrected side must not correct the other in turn.
    form->widthSpin->setValue(100);
    EXPECT_EQ(form->heightSpin->value(), 33);
    EXPECT_EQ(form->widthSpin->value(), 100);
    EXPECT_EQ(form->clip.outputWidth, 100);
    EXPECT_EQ(form->clip.outputHeight, 33);
}

TEST_F(OutputChoices, AnUncheckedBoxLeavesTheOtherValueAndCheckingItLocksTheNewRatio)
{
    open("size-640x480.mp4");
    form->constrainCheck->click();
    // With the box off, the width stays at 640. Checking it again takes the ratio from the current
    // values, 640 / 100 = 6.4, not from the video.
    type(form->heightSpin, "100");
    EXPECT_EQ(form->widthSpin->value(), 640);
    form->constrainCheck->click();
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("  Constrain Proportion  6.4 : 1"));
    // The lock works from the height too: 50 * 6.4 = 320.
    type(form->heightSpin, "50");
    EXPECT_EQ(form->widthSpin->value(), 320);
}

TEST_F(OutputChoices, BeforeAnyVideoTheRatioIsZero)
{
    // The two directions differ without a ratio: the height would need a division by 0 and is left
    // alone, while the width is a product and becomes 150 * 0 = 0.
    type(form->widthSpin, "200");
    EXPECT_EQ(form->heightSpin->value(), 0);  // no ratio: nothing to correct
    type(form->heightSpin, "150");
    EXPECT_EQ(form->widthSpin->value(), 0);   // the height corrects the width by a ratio of 0
    // Neither the leading spaces nor a ratio: the label has not been rewritten yet.
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("Constrain Proportion"));
}

TEST_F(OutputChoices, ChoosingUserDefinedResetsTheSizeAndPutsTheCursorInTheWidth)
{
    open("size-640x480.mp4");
    form->show();
    // Unlocked so that 123 and 45 can be typed without changing each other.
    form->constrainCheck->click();
    type(form->widthSpin, "123");
    type(form->heightSpin, "45");
    // Typing has already selected "User-defined", so choosing it as a user would takes a step away
    // and back.
    ASSERT_EQ(form->sizeModeCombo->currentIndex(), 1);  // selected by the keys, size kept
    ASSERT_EQ(form->widthSpin->value(), 123);
    // Locks the ratio 123 : 45, which the reset below has to replace with the video's 1.33.
    form->constrainCheck->click();
    // Puts the focus elsewhere, so that finding it in the width afterwards proves it was moved
    // there.
    form->rateSpin->setFocus();

    QTest::keyClick(form->sizeModeCombo, Qt::Key_Up);    // the user picks "Original Size" ...
    QTest::keyClick(form->sizeModeCombo, Qt::Key_Down);  // ... and "User-defined" again
    EXPECT_EQ(form->sizeModeCombo->currentText(), QStringLiteral("User-defined"));
    EXPECT_EQ(form->widthSpin->value(), 640);
    EXPECT_EQ(form->heightSpin->value(), 480);
    EXPECT_EQ(form->constrainCheck->text(), QStringLiteral("  Constrain Proportion  1.33 : 1"));
    EXPECT_EQ(form->focusWidget(), form->widthSpin);  // the window's focus, active or not
    EXPECT_EQ(form->clip.sizePreset, fw::SizePreset::UserDefined);
}

TEST_F(OutputChoices, ChangingTheWallGridSelectsTVWall)
{
    for (QSpinBox* edit : {form->rowsSpin, form->columnsSpin, form->spacingSpin}) {
        // Back to "General" in each round; otherwise the first edit's switch to TVWall would let
        // the other two pass unchecked.
        form->generalRadio->click();
        ASSERT_EQ(form->clip.wallLayout, fw::WallLayout::General);
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_TRUE(form->tvWallRadio->isChecked()) << edit->objectName().toStdString();
        EXPECT_EQ(form->clip.wallLayout, fw::WallLayout::TVWall);
    }
    // "General" afterwards keeps the grid.
    form->generalRadio->click();
    EXPECT_EQ(form->clip.wallLayout, fw::WallLayout::General);
    // Each edit took one step up in the loop, and both the controls and the clip must keep those
    // values.
    EXPECT_EQ(form->rowsSpin->value(), 6);
    EXPECT_EQ(form->columnsSpin->value(), 6);
    EXPECT_EQ(form->spacingSpin->value(), 9);
    EXPECT_EQ(form->clip.wallRows, 6);
    EXPECT_EQ(form->clip.wallCols, 6);
    EXPECT_EQ(form->clip.wallSpace, 9);
}

TEST_F(OutputChoices, ImagesPerSecondUpdateTheEstimate)
{
    // Before any video the estimate follows too: an empty range gives one image.
    form->rateSpin->setValue(2);
    // The estimate is the range in seconds times the rate, plus one for the first image: 0 * 2 + 1
    // = 1 here, and 10 * 2.5 + 1 = 26 for the ten-second clip below.
    EXPECT_EQ(form->totalLabel->text(), QStringLiteral("Total about:1 frames."));

    open("counter-25fps-10s.mp4");
    form->rateSpin->setValue(1);
    EXPECT_EQ(form->totalLabel->text(), QStringLiteral("Total about:11 frames."));
    form->rateSpin->setValue(2.5);
    EXPECT_EQ(form->totalLabel->text(), QStringLiteral("Total about:26 frames."));
    EXPECT_EQ(form->clip.imagesPerSecond, 2.5);
}

TEST_F(OutputChoices, TheFilterListSetsTheResizeFilter)
{
    // In the order of the list's items, so an item's index finds its filter.
    const fw::ResizeFilter filters[] = {fw::ResizeFilter::Smooth, fw::ResizeFilter::Sharpen, fw::ResizeFilter::Sawtooth};
    // Each item differs from the one before it, since a combo box reports no change when its
    // current index is set again.
    for (int item : {2, 0, 1}) {
        form->filterCombo->setCurrentIndex(item);
        EXPECT_EQ(form->clip.resizeFilter, filters[item]);
    }
}

} // namespace
