#include "gif/ColorReduction.h"
#include "gif/Dither.h"

#include "Rasters.h"

#include <gtest/gtest.h>

#include <random>

using namespace fw;
using namespace fw::gif;
using fw::gif::test::flat;
using fw::gif::test::indexRows;

namespace {
using Rows = std::vector<std::string>;
const Color kGrey128 = makeColor(128, 128, 128);
}  // namespace

TEST(Dither, MidGreyToMonochromeGivesTheKnownPatterns)
{
    struct Case { TDitherKind dither; int width, height; Rows rows; };
    const Case cases[] = {
        {dkFloydSteinberg, 4, 1, {"1 0 1 0"}},
        {dkFloydSteinberg, 4, 4, {"1 0 1 0", "0 1 0 1", "0 1 0 1", "1 0 1 0"}},
        {dkStucki, 4, 3, {"1 0 1 0", "0 1 0 1", "1 0 1 0"}},
        // One pixel wide: most shares fall into the margin slots. Left-to-right
        // rows use slot 0 and right-to-left rows slot 2, each on its own.
        {dkFloydSteinberg, 1, 7, {"1", "1", "0", "0", "1", "1", "0"}},
        {dkStucki, 1, 5, {"1", "0", "1", "0", "1"}},
        {dkNearest, 4, 2, {"1 1 1 1", "1 1 1 1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexRows(ReduceToPalette(flat(c.width, c.height, kGrey128), rdMonochrome, c.dither, 8)), c.rows)
            << int(c.dither) << " " << c.width << "x" << c.height;
}

// Black and white map to themselves with no error, so there is nothing to spread.
TEST(Dither, BlackAndWhiteAreUnchangedByEveryDitherer)
{
    std::mt19937 random(3);
    FrameBitmap source(13, 7, 24);
    Rows expected;
    for (int y = 0; y < 7; ++y) {
        std::string row;
        for (int x = 0; x < 13; ++x) {
            const bool white = random() & 1;
            source.setPixel(x, y, white ? 0xFFFFFF : 0);
            row += std::string(x ? " " : "") + (white ? "1" : "0");
        }
        expected.push_back(row);
    }
    for (TDitherKind dither : {dkNearest, dkFloydSteinberg, dkStucki})
        EXPECT_EQ(indexRows(ReduceToPalette(source, rdMonochrome, dither, 8)), expected) << int(dither);
}

// Errors that keep pushing one way stop at 0 and 255: white against a palette
// whose brightest entry is 200 stays at that entry, and black against one
// whose darkest is 60 likewise. Without the clamp the sums would wrap.
TEST(Dither, ErrorsAreClampedToTheChannelRange)
{
    struct Case { Color source; std::vector<Rgb> palette; int index; };
    const Case cases[] = {
        {0xFFFFFF, {{0, 0, 0}, {200, 200, 200}}, 1},
        {0x000000, {{60, 60, 60}, {255, 255, 255}}, 0},
        {0xFF0000, {{0, 0, 0}, {200, 0, 0}}, 1},
    };
    for (const Case& c : cases)
        for (TDitherKind dither : {dkFloydSteinberg, dkStucki}) {
            const FrameBitmap out = ReduceWithPalette(flat(9, 9, c.source), c.palette, dither);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x)
                    ASSERT_EQ(out.pixel(x, y), uint32_t(c.index)) << int(dither) << " at " << x << "," << y;
        }
}

// Error diffusion keeps a flat grey's brightness: the share of white pixels
// follows the grey level.
TEST(Dither, ShareOfWhiteFollowsTheGreyLevel)
{
    struct Case { int width, height; double tolerance; };
    for (const Case size : {Case{64, 64, 0.02}, Case{160, 40, 0.02}, Case{40, 160, 0.02}})
        for (int level : {30, 77, 128, 190, 240})
            for (TDitherKind dither : {dkFloydSteinberg, dkStucki}) {
                const FrameBitmap out = ReduceToPalette(flat(size.width, size.height, makeColor(level, level, level)),
                                                        rdMonochrome, dither, 8);
                int white = 0;
                for (int y = 0; y < out.height(); ++y)
                    for (int x = 0; x < out.width(); ++x)
                        white += int(out.pixel(x, y));
                EXPECT_NEAR(double(white) / (size.width * size.height), level / 255.0, size.tolerance)
                    << int(dither) << ", grey " << level << ", " << size.width << "x" << size.height;
            }
}

// Driven by hand through the base lookup type, as any caller outside the
// reduction would, the ditherers walk the serpentine and give the same
// indices as the reduction.
TEST(Dither, DrivenThroughTheBaseLookupTheyMatchTheReduction)
{
    const FrameBitmap source = flat(5, 4, makeColor(100, 150, 200));
    TNetscapeColorLookup cube;
    TColorLookup& lookup = cube;
    TDitherEngine nearest(5, lookup);
    TFloydSteinbergDitherer floyd(5, lookup);
    TStuckiDitherer stucki(5, lookup);
    const std::pair<TDitherEngine*, TDitherKind> ditherers[] = {
        {&nearest, dkNearest}, {&floyd, dkFloydSteinberg}, {&stucki, dkStucki}};
    for (const auto& [ditherer, kind] : ditherers) {
        FrameBitmap out(5, 4, 8);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(ditherer->Column(), y % 2 ? 4 : 0);
            EXPECT_EQ(ditherer->Direction(), y % 2 ? -1 : 1);
            for (int x = ditherer->Column(); x >= 0 && x < 5; x = ditherer->Column())
                out.setPixel(x, y, uint32_t(ditherer->MapPixel(100, 150, 200)));
            ditherer->EndRow();
        }
        EXPECT_EQ(indexRows(out), indexRows(ReduceToPalette(source, rdWebCube216, kind, 8))) << int(kind);
    }
}
