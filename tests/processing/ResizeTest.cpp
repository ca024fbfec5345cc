/*
 * Checks the scaling of pictures to the output size, both through resizeToOutput, which works in
 * place and takes either a clip or explicit sizes, and through resample, which returns a new
 * picture. The fixture loads the LibAV libraries before each test, and its patterned pictures make
 * a misplaced pixel visible. Expected results are exact copies where the filter is None, and
 * properties such as flatness, overshoot and channel separation where it is B-spline or Lanczos-3.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/core/OutputResize.h"
#include "platform/decoder/LibAV.h"

namespace fw {
namespace {

class Resize : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to scale
        // without the libraries.
        std::string error;
        ASSERT_TRUE(libav::load(std::string(FW_BIN_DIR) + "/LibAV", &error)) << error;
    }

    static FrameBitmap detailed(int w, int h, int bpp = 24)
    {
        // The casts wrap on purpose: at x = 9, y = 0 red is 279 - 256 = 23. Neighbouring columns
        // differ strongly, so a picture shifted by one pixel cannot pass for the right one.
        FrameBitmap p(w, h, bpp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.setPixel(x, y, makeColor(uint8_t(x * 31 + y), uint8_t((x ^ y) * 17), uint8_t(y * 53)));
        return p;
    }
};

TEST_F(Resize, ChoicesNameTheFilters)
{
    EXPECT_EQ(resampleFilterFor(ResizeFilter::Smooth), ResampleFilter::BSpline);
    EXPECT_EQ(resampleFilterFor(ResizeFilter::Sharpen), ResampleFilter::Lanczos3);
    EXPECT_EQ(resampleFilterFor(ResizeFilter::Sawtooth), ResampleFilter::None);
}

TEST_F(Resize, ClipChoicesDecide)
{
    ClipState clip;
    clip.videoWidth = 64;
    clip.videoHeight = 48;
    clip.outputWidth = 20;
    clip.outputHeight = 10;
    clip.resizeFilter = ResizeFilter::Sawtooth;
    const FrameBitmap original = detailed(64, 48);
    // A copy, since resizeToOutput overwrites its argument and the original is needed for the
    // expected result.
    FrameBitmap p = original;
    resizeToOutput(p, clip);
    EXPECT_EQ(p, resample(original, 20, 10, ResampleFilter::None));
    // The video's own size, from a picture stored at another (non-square
    // samples): stretched to it in one pass.
    clip.outputWidth = 64;
    // Output and video size now agree, but the picture is 30 wide. The decision to scale must
    // therefore look at the picture's real size, not only at the two sizes in the clip.
    clip.outputHeight = 48;
    FrameBitmap stored = detailed(30, 48);
    resizeToOutput(stored, clip);
    EXPECT_EQ(stored, resample(detailed(30, 48), 64, 48, ResampleFilter::None));
}

TEST_F(Resize, OutputSizeOfTheVideoLeavesThePictureUnscaled)
{
    for (auto filter : {ResampleFilter::BSpline, ResampleFilter::Lanczos3, ResampleFilter::None}) {
        const FrameBitmap original = detailed(64, 48);
        // Starts at 32 bits while the original has 24, so equality also covers the change of
        // depth. The filters must be bypassed here: a B-spline pass blurs even at a scale of 1.
        FrameBitmap p = detailed(64, 48, 32);
        resizeToOutput(p, 64, 48, 64, 48, filter);
        EXPECT_EQ(p, original) << int(filter) << ": made 24-bit, pixels untouched";
    }
}

TEST_F(Resize, SizesRoundHalvesToEven)
{
    // 32.5 and 33.5 tell the rounding rules apart: halves to even give 32 and 34, halves up would
    // give 33 and 34. The last height, 0.6, rounds up to a single row.
    const struct {
        double w, h;
        int expectW, expectH;
    } cases[] = {{32, 24, 32, 24}, {32.5, 24.5, 32, 24}, {33.5, 25.5, 34, 26}, {100.4, 0.6, 100, 1}};
    for (const auto& c : cases)
        for (auto filter : {ResampleFilter::BSpline, ResampleFilter::Lanczos3, ResampleFilter::None}) {
            FrameBitmap p = detailed(64, 48);
            resizeToOutput(p, 64, 48, c.w, c.h, filter);
            EXPECT_EQ(p.width(), c.expectW) << c.w;
            EXPECT_EQ(p.height(), c.expectH) << c.h;
            EXPECT_EQ(p.bitsPerPixel(), 24);
        }
}

TEST_F(Resize, SawtoothCopiesThePixelAtTheTruncatedPosition)
{
    const FrameBitmap src = detailed(10, 7);
    const FrameBitmap out = resample(src, 4, 5, ResampleFilter::None);
    // Column x takes x * 10 / 4: 0, 2, 5, 7; row y takes y * 7 / 5: 0, 1, 2, 4, 5.
    const int cols[] = {0, 2, 5, 7}, rows[] = {0, 1, 2, 4, 5};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.colorAt(x, y), src.colorAt(cols[x], rows[y])) << x << ", " << y;
    // Enlarging repeats pixels.
    const FrameBitmap big = resample(src, 30, 14, ResampleFilter::None);
    // 29 * 10 / 30 = 9.67 gives column 9 and 13 * 7 / 14 = 6.5 gives row 6, the last pixel of the
    // source; below, 0.67 and 0.5 both give 0.
    EXPECT_EQ(big.colorAt(29, 13), src.colorAt(9, 6));
    EXPECT_EQ(big.colorAt(2, 1), src.colorAt(0, 0));
}

TEST_F(Resize, FlatPicturesStayFlat)
{
    // Exact equality holds only if the weights for each output pixel add up to one after rounding.
    // The sizes cover a plain reduction by 4, a very strong one, and 2000 x 3, which enlarges one
    // axis while reducing the other.
    for (auto filter : {ResampleFilter::BSpline, ResampleFilter::Lanczos3})
        for (auto [w, h] : {std::pair{320, 180}, {17, 5}, {2000, 3}}) {
            FrameBitmap src(1280, 720, 24);
            src.fill(makeColor(201, 77, 13));
            const FrameBitmap out = resample(src, w, h, filter);
            ASSERT_EQ(out.width(), w);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(out.colorAt(x, y), makeColor(201, 77, 13)) << int(filter) << " " << w << "x" << h;
        }
}

// The B-spline weights are never negative, so enlarging a step between 50 and 200
// stays within them; Lanczos-3 has negative lobes and rings past both levels.
TEST_F(Resize, BSplineIsSmoothAndLanczosRings)
{
    // The levels 50 and 200 leave room on both sides within 0 to 255; with a step from 0 to 255,
    // ringing would be clipped and go unseen.
    FrameBitmap step(16, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            step.setPixel(x, y, x < 8 ? makeColor(50, 50, 50) : makeColor(200, 200, 200));
    auto extremes = [&](ResampleFilter f) {
        const FrameBitmap out = resample(step, 64, 4, f);
        // Opposite starting values let the first pixel set both limits. Steepest is the largest
        // jump between neighbours, a measure of how hard the edge is.
        int low = 255, high = 0, steepest = 0;
        for (int x = 0; x < 64; ++x) {
            // One channel and one row are enough, as the step is grey and its rows are identical.
            const int v = colorR(out.colorAt(x, 2));
            low = std::min(low, v);
            high = std::max(high, v);
            if (x > 0)
                steepest = std::max(steepest, std::abs(v - int(colorR(out.colorAt(x - 1, 2)))));
        }
        return std::tuple{low, high, steepest};
    };
    const auto [bLow, bHigh, bSteepest] = extremes(ResampleFilter::BSpline);
    const auto [lLow, lHigh, lSteepest] = extremes(ResampleFilter::Lanczos3);
    EXPECT_GE(bLow, 50);
    EXPECT_LE(bHigh, 200);
    EXPECT_LT(lLow, 50);
    EXPECT_GT(lHigh, 200);
    // And the B-spline's transition is the softer one.
    EXPECT_LT(bSteepest, lSteepest);
}

TEST_F(Resize, ChannelsAreScaledApart)
{
    // No colour conversion on the way: a pure colour keeps zero in the other channels.
    FrameBitmap src(40, 30, 32);
    // Red climbs to 39 * 6 = 234 without wrapping, so the filters have a real gradient to work on
    // while green and blue stay zero.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            src.setPixel(x, y, makeColor(uint8_t(x * 6), 0, 0));
    for (auto filter : {ResampleFilter::BSpline, ResampleFilter::Lanczos3}) {
        const FrameBitmap out = resample(src, 13, 11, filter);
        // Resample keeps the 32-bit depth, unlike resizeToOutput, which delivers 24 bits.
        EXPECT_EQ(out.bitsPerPixel(), 32);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 13; ++x) {
                ASSERT_EQ(colorG(out.colorAt(x, y)), 0);
                ASSERT_EQ(colorB(out.colorAt(x, y)), 0);
                // The fourth byte of each pixel must stay at 255 and not be filtered down at the
                // borders.
                ASSERT_EQ(out.scanLine(y)[x * 4 + 3], 255);
            }
    }
}

}  // namespace
}  // namespace fw
