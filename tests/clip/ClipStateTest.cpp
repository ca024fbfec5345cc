/*
 * Checks the clip's arithmetic and label text without opening any video: time and number
 * formatting, the values a clip derives from its rate and range, and the fitting of a picture into
 * a rectangle. The formatting and fitting tests walk tables of inputs and expected results. The
 * ClipState tests instead change one object step by step, so each expectation depends on the
 * fields set before it. Ties in rounding go to the even neighbour throughout.
 */
#include "app/core/ClipState.h"
#include "app/core/FitRect.h"
#include "app/core/TimeText.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(TimeText, RoundsToMillisecondsAndWrapsAtADay)
{
    struct Case {
        int64_t us;
        const char *longText, *shortText;
    };
    // Rounding to milliseconds comes before the split into fields and the wrap at 24 hours:
    // 86399999999 us becomes 86400000 ms, a full day, and so shows as zero.
    const Case cases[] = {
        {0, "00:00:00:000", "00:00:00"},
        {3661500000, "01:01:01:500", "01:01:01"},
        {10040000, "00:00:10:040", "00:00:10"},
        {25LL * 3600 * 1000000, "01:00:00:000", "01:00:00"},  // hours of a day
        {1500, "00:00:00:002", "00:00:00"},                   // halves to even
        {2500, "00:00:00:002", "00:00:00"},
        {2501, "00:00:00:003", "00:00:00"},
        {59999600, "00:01:00:000", "00:01:00"},  // rounding carries into the minute
        {86399999999, "00:00:00:000", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.us);
        EXPECT_EQ(longTimeText(c.us), c.longText);
        EXPECT_EQ(shortTimeText(c.us), c.shortText);
    }
    const TimeFields f = timeFields(3661500000);
    EXPECT_EQ(f.hours, "01");
    EXPECT_EQ(f.minutes, "01");
    EXPECT_EQ(f.seconds, "01");
}

TEST(TimeText, ShortNumbersDropLeadingAndTrailingZeros)
{
    struct Case {
        double value;
        const char* text;
    };
    // The value is rounded to two decimals first and trimmed after, so 1.999 becomes 2.00 and then
    // "2". A zero before the point goes too, but a result of zero keeps one digit.
    const Case cases[] = {
        {640.0 / 480, "1.33"}, {1280.0 / 720, "1.78"}, {480.0 / 640, ".75"}, {720.0 / 360, "2"},
        {1.5, "1.5"},          {1.999, "2"},           {0.004, "0"},         {12.1, "12.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortNumberText(c.value), c.text) << c.value;
}

// The aspect label and the proportion box's caption: "#.##", but never a
// plain 0 for a picture that has a width.
TEST(TimeText, AspectsShowTwoDecimalsOrTwoSignificantDigits)
{
    struct Case {
        double ratio;
        const char* text;
    };
    // 1/199 is .00503 and still rounds up to .01; 1/201 is .00498 and would round to 0, so it
    // switches to two significant digits.
    const Case cases[] = {
        {1280.0 / 720, "1.78 : 1"}, {480.0 / 640, ".75 : 1"}, {300, "300 : 1"},       {1.0 / 199, ".01 : 1"},
        {1.0 / 201, ".005 : 1"},    {1.0 / 300, ".0033 : 1"}, {1.0 / 10000, ".0001 : 1"}, {0, "0 : 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aspectText(c.ratio), c.text) << c.ratio;
}

TEST(ClipState, DerivedValues)
{
    ClipState clip;
    EXPECT_FALSE(clip.loaded());  // nothing opened yet
    clip.framesPerSecond = 25;
    clip.totalFrames = 250;
    EXPECT_TRUE(clip.loaded());
    EXPECT_EQ(clip.frameOfTime(10000000), 250);
    EXPECT_EQ(clip.frameOfTime(20000), 0);  // half a frame: to even
    EXPECT_EQ(clip.frameOfTime(60000), 2);  // one and a half: to even
    // Frame 251 lies past the 250 set above: the conversion multiplies by 40000 us and doesn't
    // clamp to the clip.
    EXPECT_EQ(clip.timeOfFrame(251), 10040000);
    clip.framesPerSecond = 29;
    // 1000000 / 29 is 34482.76, rounded rather than cut.
    EXPECT_EQ(clip.timeOfFrame(1), 34483);

    clip.rangeStartUs = 0;
    clip.rangeEndUs = 10000000;
    clip.imagesPerSecond = 1;
    // The summary is stored, not computed on reading, so it must be refreshed after the range or
    // the image rate changes. The total text counts one image more than rangeFrames.
    clip.updateRangeSummary();
    EXPECT_DOUBLE_EQ(clip.rangeSeconds, 10.0);
    EXPECT_EQ(clip.rangeFrames, 10);
    EXPECT_EQ(clip.totalText(), "Total about:11 frames.");
    EXPECT_EQ(clip.workText(), "00:00:10:000");
    clip.imagesPerSecond = 0.25;  // 2.5 images: to even
    clip.updateRangeSummary();
    EXPECT_EQ(clip.rangeFrames, 2);
}

TEST(ClipState, ProportionBoxLocksTheOutputRatio)
{
    ClipState clip;
    clip.outputWidth = 640;
    clip.outputHeight = 480;
    EXPECT_EQ(clip.applyProportionBox(), "  Constrain Proportion  1.33 : 1");
    EXPECT_DOUBLE_EQ(clip.lockedAspect, 640.0 / 480);
    EXPECT_TRUE(clip.constrainActive);

    clip.outputHeight = 0;  // no ratio to take: all stays
    EXPECT_EQ(clip.applyProportionBox(), "");
    EXPECT_DOUBLE_EQ(clip.lockedAspect, 640.0 / 480);

    // The height is still 0 here: with the box off, the caption needs no ratio.
    clip.constrainProportion = false;
    EXPECT_EQ(clip.applyProportionBox(), "  Constrain Proportion");
    EXPECT_FALSE(clip.constrainActive);
}

TEST(FitRect, CentresThePictureWithEqualBars)
{
    struct Case {
        int pw, ph;
        Rect target, expected;
    };
    // Rectangles are left, top, right, bottom. For 640 x 480 the height limits: 321 x 4 / 3 = 428
    // wide, leaving (478 - 428) / 2 = 25 on each side. The rounded bar is taken off both ends, so
    // pictures 49 and 47 high both come out 48 high.
    const Case cases[] = {
        {640, 480, {0, 0, 478, 321}, {25, 0, 453, 321}},   // bars left and right
        {1280, 720, {0, 0, 478, 321}, {0, 26, 478, 295}},  // 26.06 above and below
        {478, 321, {0, 0, 478, 321}, {0, 0, 478, 321}},
        {100, 49, {0, 0, 100, 100}, {0, 26, 100, 74}},  // 25.5 -> 26
        {100, 47, {0, 0, 100, 100}, {0, 26, 100, 74}},  // 26.5 -> 26
        {10, 10, {5, 7, 25, 17}, {10, 7, 20, 17}},      // scaled up, offset target
        {0, 10, {0, 0, 50, 50}, {0, 0, 50, 50}},        // no picture: the target
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitRect(c.pw, c.ph, c.target), c.expected) << c.pw << "x" << c.ph;
}
