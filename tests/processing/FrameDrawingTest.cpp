/*
 * Checks how drawFrameWithEffect fits a frame into a canvas, centres it between black bars and
 * applies the named effect. The call changes both arguments, so the tests examine the canvas as
 * well as the frame, which comes back scaled and with the effect applied. Canvases start out grey,
 * so a black bar differs from a pixel that was not drawn.
 */
#include <gtest/gtest.h>

#include "app/core/FrameDrawing.h"
#include "platform/bitmap/Stretch.h"

namespace fw {
namespace {

const Color kGrey = makeColor(60, 60, 60);

FrameBitmap canvasOf(int w, int h)
{
    FrameBitmap c(w, h, 32);
    c.fill(kGrey);
    return c;
}

FrameBitmap gradientFrame(int w, int h)
{
    // At 64 x 48 the channels peak at 63 * 3 = 189 and 47 * 5 = 235, so neither wraps.
    FrameBitmap f(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.setPixel(x, y, makeColor(uint8_t(x * 3), uint8_t(y * 5), 200));
    return f;
}

TEST(DrawFrameWithEffect, FrameWithoutPixelsLeavesTheDisplay)
{
    for (auto [w, h] : {std::pair{0, 0}, {0, 48}, {64, 0}}) {
        FrameBitmap canvas = canvasOf(40, 30), frame(w, h, 32);
        drawFrameWithEffect(canvas, frame, "Invert");
        EXPECT_EQ(canvas, canvasOf(40, 30)) << w << " x " << h;
        // A frame without area keeps its size instead of being stretched to the canvas.
        EXPECT_EQ(frame.width(), w);
    }
}

TEST(DrawFrameWithEffect, FittedCentredBetweenBlackBars)
{
    // 64 x 48 into 200 x 100: full height, 134 wide between black bars of 33.
    FrameBitmap canvas = canvasOf(200, 100), frame = gradientFrame(64, 48);
    // Made before the draw, which replaces the frame with its scaled version.
    const FrameBitmap scaled = stretchBilinear(frame, 134, 100);
    drawFrameWithEffect(canvas, frame, "None");
    EXPECT_EQ(frame.width(), 134);
    EXPECT_EQ(frame.height(), 100);
    EXPECT_EQ(frame.bitsPerPixel(), 32);
    EXPECT_EQ(frame, scaled);
    for (int y = 0; y < 100; ++y) {
        // The picture covers columns 33 to 166, as 33 + 134 = 167.
        EXPECT_EQ(canvas.colorAt(32, y), 0u) << y;
        EXPECT_EQ(canvas.colorAt(33, y), scaled.colorAt(0, y)) << y;
        EXPECT_EQ(canvas.colorAt(166, y), scaled.colorAt(133, y)) << y;
        EXPECT_EQ(canvas.colorAt(167, y), 0u) << y;
    }
}

TEST(DrawFrameWithEffect, NonSquareSamplesFittedAsShown)
{
    // Stored 48 x 48, shown 64 x 48: fitted as the 64 x 48 frame above, in one stretch.
    FrameBitmap canvas = canvasOf(200, 100), frame = gradientFrame(48, 48);
    const FrameBitmap scaled = stretchBilinear(frame, 134, 100);
    drawFrameWithEffect(canvas, frame, "None", 64, 48);
    EXPECT_EQ(frame, scaled);
    EXPECT_EQ(canvas.colorAt(32, 50), 0u);
    EXPECT_EQ(canvas.colorAt(33, 50), scaled.colorAt(0, 50));
    EXPECT_EQ(canvas.colorAt(167, 50), 0u);
}

TEST(DrawFrameWithEffect, PreviewVariantOfTheEffect)
{
    // "GrayScale" differs between the variants: the preview one is shown.
    FrameBitmap canvas = canvasOf(50, 50), frame(10, 10, 32);
    frame.fill(makeColor(200, 100, 50));
    drawFrameWithEffect(canvas, frame, "GrayScale");
    // The mean of the channels, 350 / 3 = 116.67, cut to 116.
    EXPECT_EQ(canvas.colorAt(25, 25), makeColor(116, 116, 116));
    EXPECT_EQ(frame.colorAt(0, 0), makeColor(116, 116, 116));
}

}  // namespace
}  // namespace fw
