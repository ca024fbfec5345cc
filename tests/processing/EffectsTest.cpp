/*
 * Pins the picture effects down to exact channel values. Flat pictures show the rule for a single
 * pixel, small uneven ones show the order in which pixels are read and overwritten, and the noise
 * test checks the range of its random values. Since applyEffect() works in place, a picture is
 * built anew before an effect is tried on it. Blur and Sharpen are compared with referencePass(),
 * a slow and plain version of the same passes, at 24 and 32 bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/core/Effects.h"

namespace fw {
namespace {

FrameBitmap flat(int w, int h, Color c, int bpp = 24)
{
    FrameBitmap p(w, h, bpp);
    p.fill(c);
    return p;
}

// A flat picture of colour in must have colour out at every pixel afterwards.
struct PixelCase {
    const char* effect;
    EffectVariant variant;
    Color in;
    Color out;
};

TEST(Effects, PixelRules)
{
    const auto O = EffectVariant::Output, P = EffectVariant::Preview;
    const Color white = makeColor(255, 255, 255);
    // For the grey, 350 / 3 is 116.67, which Output gives as 117 and Preview as 116. Pure green
    // averages only 85 and still turns white, so the black or white rule is not the plain mean of
    // the channels.
    const PixelCase cases[] = {
        {"None", O, makeColor(200, 100, 50), makeColor(200, 100, 50)},
        {"GrayScale", O, makeColor(200, 100, 50), makeColor(117, 117, 117)},
        {"GrayScale", P, makeColor(200, 100, 50), makeColor(116, 116, 116)},
        {"Brighten", O, makeColor(0, 128, 255), makeColor(1, 192, 255)},
        {"Brighten", P, makeColor(0, 128, 255), makeColor(1, 192, 255)},
        {"Red", O, white, makeColor(255, 0, 0)},
        {"Green", O, white, makeColor(0, 255, 0)},
        {"Blue", P, white, makeColor(0, 0, 255)},
        {"Invert", O, makeColor(200, 100, 0), makeColor(55, 155, 255)},
        // Black or white by the engine's two-colour rule: 128 grey is white, 127 black.
        {"Black/White", O, makeColor(128, 128, 128), white},
        {"Black/White", P, makeColor(127, 127, 127), 0},
        {"Black/White", O, makeColor(200, 100, 50), 0},
        {"Black/White", O, makeColor(0, 255, 0), white},
        // A flat picture: emboss gives 127 everywhere, sharpen leaves it, blur too.
        {"Emboss", O, makeColor(200, 100, 50), makeColor(127, 127, 127)},
        {"Emboss", P, makeColor(0, 0, 0), makeColor(127, 127, 127)},
        {"Sharpen", O, makeColor(200, 100, 50), makeColor(200, 100, 50)},
        {"Blur", O, makeColor(200, 100, 53), makeColor(200, 100, 53)},
        // Names match exactly: anything else is no effect.
        {"red", O, white, white},
        {"Invert ", O, white, white},
        {"", O, white, white},
    };
    for (const PixelCase& c : cases)
        for (int bpp : {24, 32}) {
            // Made anew for each depth, because the effect overwrites it.
            FrameBitmap p = flat(5, 4, c.in, bpp);
            applyEffect(p, c.effect, c.variant);
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x)
                    ASSERT_EQ(p.colorAt(x, y), c.out)
                        << c.effect << (c.variant == O ? " output" : " preview") << " at " << bpp << " bits, ("
                        << x << ", " << y << ")";
            EXPECT_EQ(p.bitsPerPixel(), bpp);
            // At 4 bytes a pixel, byte 4 * 4 + 3 = 19 is the alpha of the last pixel in row 3.
            if (bpp == 32)
                EXPECT_EQ(p.scanLine(3)[4 * 4 + 3], 255) << c.effect << ": alpha is left alone";
        }
}

TEST(Effects, EmbossReadsTheNextPixelBeforeItChanges)
{
    FrameBitmap p(3, 1, 24);
    p.setPixel(0, 0, makeColor(10, 10, 10));
    p.setPixel(1, 0, makeColor(50, 60, 70));
    p.setPixel(2, 0, makeColor(90, 90, 90));
    applyEffect(p, "Emboss", EffectVariant::Output);
    // The green is (60 + 255 - 10) >> 1 = 152. Working from right to left would read pixel 1 after
    // its change to 147 and give (147 + 255 - 10) >> 1 = 196 for the red.
    EXPECT_EQ(p.colorAt(0, 0), makeColor(147, 152, 157));  // (50 + 255 - 10) >> 1 ...
    EXPECT_EQ(p.colorAt(1, 0), makeColor(147, 142, 137));  // (90 + 255 - 50) >> 1 ...
    // The last pixel has no next one and is set against itself: 255 >> 1 = 127.
    EXPECT_EQ(p.colorAt(2, 0), makeColor(127, 127, 127));
}

// The diagonal neighbour passes, computed the plain way: pixel by pixel in
// the stated order, reading whatever the picture holds at that moment.
void referencePass(FrameBitmap& p, int d, const std::function<int(int, int)>& combine)
{
    // Beyond the border the nearest edge pixel is read.
    auto at = [&](int x, int y) {
        return p.colorAt(std::clamp(x, 0, p.width() - 1), std::clamp(y, 0, p.height() - 1));
    };
    // Bottom row first, left to right. The row at y + d has therefore been changed already when it
    // is read, while the row at y - d still holds its old values. Another order gives other
    // pictures.
    for (int y = p.height() - 1; y >= 0; --y)
        for (int x = 0; x < p.width(); ++x) {
            // In the bottom rows y + d is clamped and can fall on the current row itself, so the
            // left neighbour is then a new value and the right one an old one.
            const Color n[4] = {at(x - d, y + d), at(x + d, y + d), at(x - d, y - d), at(x + d, y - d)};
            const Color own = p.colorAt(x, y);
            uint8_t out[3];
            for (int k = 0; k < 3; ++k) {
                // Shifts of 16, 8 and 0 take out red, green and blue in the order makeColor()
                // wants them.
                const int shift = 16 - 8 * k;
                int sum = 0;
                for (Color c : n)
                    sum += int((c >> shift) & 0xFF);
                // Sharpening can leave the range at both ends: own 255 with a sum of 0 gives 425,
                // own 0 with a sum of 1020 gives -170. Without the clamp the cast would wrap.
                out[k] = uint8_t(std::clamp(combine(int((own >> shift) & 0xFF), sum), 0, 255));
            }
            p.setPixel(x, y, makeColor(out[0], out[1], out[2]));
        }
}

// The same uneven picture on each call, so one copy can go to the effect and another to the
// reference. At 9 by 7 it still has pixels whose neighbours at distance 3 all lie inside.
FrameBitmap unevenPicture(int bpp)
{
    FrameBitmap p(9, 7, bpp);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, makeColor(uint8_t((x * 37 + y * 91) % 256), uint8_t((x * x * 13 + y * 7) % 256),
                                       uint8_t(((x + 1) * (y + 3) * 29) % 256)));
    // Full white and black in opposite corners put the border and both ends of the channel range
    // to use together.
    p.setPixel(0, 0, makeColor(255, 255, 255));
    p.setPixel(8, 6, 0);
    return p;
}

TEST(Effects, BlurAndSharpenFollowTheInPlaceOrder)
{
    for (int bpp : {24, 32}) {
        FrameBitmap blurred = unevenPicture(bpp), expected = unevenPicture(bpp);
        applyEffect(blurred, "Blur", EffectVariant::Output);
        // Blur is three passes at distances 1, 2 and 3, each working on the result of the one
        // before. The new value is the mean of the four neighbours; the pixel's own value does not
        // count.
        for (int d = 1; d <= 3; ++d)
            referencePass(expected, d, [](int, int sum) { return sum >> 2; });
        EXPECT_EQ(blurred, expected) << bpp << " bits";

        FrameBitmap sharpened = unevenPicture(bpp);
        expected = unevenPicture(bpp);
        applyEffect(sharpened, "Sharpen", EffectVariant::Preview);
        // With own 110 and four neighbours of 100 this gives (1100 - 400) / 6 = 116, so the
        // difference grows. With own 100 it gives 100, which is why a flat picture stays as it is.
        referencePass(expected, 1, [](int own, int sum) { return (10 * own - sum) / 6; });
        EXPECT_EQ(sharpened, expected) << bpp << " bits";
    }
}

TEST(Effects, NoiseAddsOneValueFromMinus25To24PerPixel)
{
    // These channels are far enough from 0 and 255 that nothing is clamped, so the noise can be
    // read off by subtraction.
    FrameBitmap p = flat(200, 100, makeColor(100, 120, 140));
    applyEffect(p, "Noise", EffectVariant::Output);
    // Both start outside the possible range, so the first pixel replaces them.
    int low = 99, high = -99;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Color c = p.colorAt(x, y);
            // The value is taken from red, and green and blue must show the same one: the noise
            // changes brightness, not hue by channel.
            const int n = colorR(c) - 100;
            ASSERT_EQ(colorG(c) - 120, n);
            ASSERT_EQ(colorB(c) - 140, n);
            low = std::min(low, n);
            high = std::max(high, n);
        }
    // 20000 draws reach both ends of the range.
    EXPECT_EQ(low, -25);
    EXPECT_EQ(high, 24);

    // Near the ends of the channel range results are clamped.
    FrameBitmap edge = flat(200, 100, makeColor(250, 5, 128));
    applyEffect(edge, "Noise", EffectVariant::Preview);
    bool reached255 = false, reached0 = false;
    for (int y = 0; y < edge.height(); ++y)
        for (int x = 0; x < edge.width(); ++x) {
            const Color c = edge.colorAt(x, y);
            // 250 - 25 = 225 and 5 + 24 = 29 are the furthest values inwards. A sum that wrapped,
            // such as 260 turning into 4, would fail here.
            ASSERT_GE(colorR(c), 225);
            ASSERT_LE(colorG(c), 29);
            // Notes whether the limits are met at all, since the two checks above would also pass
            // if they never were.
            reached255 |= colorR(c) == 255;
            reached0 |= colorG(c) == 0;
        }
    EXPECT_TRUE(reached255);
    EXPECT_TRUE(reached0);
}

TEST(Effects, ZeroSizePicturesAreLeftAlone)
{
    for (const char* effect : kEffectNames)
        for (auto [w, h] : {std::pair{0, 0}, {0, 4}, {4, 0}}) {
            FrameBitmap p(w, h, 24);
            applyEffect(p, effect, EffectVariant::Output);
            applyEffect(p, effect, EffectVariant::Preview);
            EXPECT_EQ(p.width(), w);
            EXPECT_EQ(p.height(), h);
        }
}

TEST(Effects, OnePixelWideAndHighPictures)
{
    // The edge clamping meets itself: every neighbour is the pixel itself.
    for (const char* effect : {"Blur", "Sharpen", "Emboss"}) {
        FrameBitmap p = flat(1, 1, makeColor(90, 30, 200));
        applyEffect(p, effect, EffectVariant::Output);
        // For own value v the neighbour sum is 4v, so Blur gives v and Sharpen (10v - 4v) / 6 = v.
        // Emboss sets the pixel against itself and gives 127.
        const Color expected = std::string(effect) == "Emboss" ? makeColor(127, 127, 127) : makeColor(90, 30, 200);
        EXPECT_EQ(p.colorAt(0, 0), expected) << effect;
    }
}

}  // namespace
}  // namespace fw
