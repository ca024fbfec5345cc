/*
 * Checks the reduction of whole rasters to 8-bit indices with a 256-entry colour table. Most tests
 * run the indexed methods against the dither kinds and compare the result with a palette obtained
 * separately, or with a second reduction of an equivalent source. Others use tiny rasters whose
 * indices can be worked out by hand, which shows how scan order affects the result. The rest cover
 * the limits: no reduction, octree sizes, dither kinds that are not built, an empty palette and an
 * empty source.
 */
#include "gif/ColorReduction.h"
#include "gif/Octree.h"

#include "Rasters.h"

#include <gtest/gtest.h>

#include <random>

using namespace fw;
using namespace fw::gif;
using fw::gif::test::indexRows;
using fw::gif::test::rasterOf;

namespace {

// Smooth ramps with noise on top: many colours, most cells of the cache visited.
FrameBitmap gradientWithNoise(int width, int height, int bpp = 24)
{
    // The fixed seed makes runs repeatable, but C++ leaves open the order in which the three
    // channel arguments below are evaluated. Exact pixels can therefore differ between compilers,
    // and tests should compare results from the same source instead of fixed values.
    std::mt19937 random(42);
    FrameBitmap b(width, height, bpp);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The noise runs from -12 to 12, and clamping before the cast keeps a dark or bright
            // channel from wrapping round. The max(1, ...) divisors below allow a width or height
            // of one.
            auto channel = [&](int v) { return uint8_t(std::clamp(v + int(random() % 25) - 12, 0, 255)); };
            b.setPixel(x, y, makeColor(channel(x * 255 / std::max(1, width - 1)), channel(y * 255 / std::max(1, height - 1)),
                                       channel(128 + (x - y) / 2)));
        }
    return b;
}

// rdNone is left out because it gives a 24-bit copy, with no indices to check.
const TReductionMethod kIndexedMethods[] = {rdSystem20,     rdHalftone256, rdSystemGray4, rdMonochrome,
                                            rdGrayScale256, rdWebCube216,  rdOctree};
const TDitherKind kDithers[] = {dkNearest, dkFloydSteinberg, dkStucki};

std::vector<Rgb> expectedPalette(const FrameBitmap& source, TReductionMethod method)
{
    // The octree palette depends on the source, so it is rebuilt from the same raster. Its 256
    // colours match the 8 quantize bits passed by the tests that use this helper.
    return method == rdOctree ? BuildOctreePalette(source, 256) : methodPalette(method);
}

}  // namespace

TEST(ReduceToPalette, TableIsThePaletteThenBlackUpTo256)
{
    const FrameBitmap source = gradientWithNoise(37, 23);
    for (TReductionMethod method : kIndexedMethods)
        for (TDitherKind dither : kDithers) {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << ", dither " << int(dither));
            const FrameBitmap out = ReduceToPalette(source, method, dither, 8);
            const std::vector<Rgb> palette = expectedPalette(source, method);
            ASSERT_EQ(out.bitsPerPixel(), 8);
            ASSERT_EQ(out.width(), 37);
            ASSERT_EQ(out.height(), 23);
            ASSERT_EQ(out.colorTable().size(), 256u);
            for (size_t i = 0; i < 256; ++i)
                ASSERT_EQ(out.colorTable()[i], i < palette.size() ? palette[i] : Rgb{}) << "entry " << i;
            // Comparing with the palette size, not 256, proves that no pixel uses the black
            // padding, even where the palette has a black entry of its own.
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_LT(out.pixel(x, y), palette.size()) << x << "," << y;
        }
}

TEST(ReduceToPalette, System20TableEndsIn236BlackEntries)
{
    const FrameBitmap out = ReduceToPalette(test::flat(3, 2, makeColor(250, 250, 0)), rdSystem20, dkNearest, 8);
    EXPECT_EQ(out.colorTable()[19], (Rgb{255, 255, 255}));
    // Counting starts after the 20 real entries because entry 0 is black too and would make it
    // 237.
    EXPECT_EQ(std::count(out.colorTable().begin() + 20, out.colorTable().end(), Rgb{}), 236);
    EXPECT_EQ(indexRows(out), (std::vector<std::string>{"15 15 15", "15 15 15"}));
}

TEST(ReduceToPalette, OnePixelSourceGivesOnePixelResult)
{
    const FrameBitmap source = rasterOf({{makeColor(47, 48, 255)}});
    // The list is indexed by the enumerator's value less one, so renumbering the methods breaks
    // it. For grey, 77 * 47 + 150 * 48 + 29 * 255 = 18214, which gives 71 after division by 256;
    // the same sum is below the monochrome threshold, hence 0.
    const int expected[] = {16, 53, 1, 0, 71, 11, 0};  // per method 1..7
    for (TReductionMethod method : kIndexedMethods)
        for (TDitherKind dither : kDithers) {
            const FrameBitmap out = ReduceToPalette(source, method, dither, 8);
            ASSERT_EQ(out.width(), 1);
            ASSERT_EQ(out.height(), 1);
            ASSERT_EQ(out.colorTable().size(), 256u);
            EXPECT_EQ(out.pixel(0, 0), uint32_t(expected[method - 1])) << int(method) << "/" << int(dither);
        }
    // With one pixel the octree's average is that pixel's own colour, so entry 0 must match it
    // exactly.
    EXPECT_EQ(ReduceToPalette(source, rdOctree, dkNearest, 8).colorTable()[0], (Rgb{47, 48, 255}));
}

// Two colours of one cache cell whose nearest entries differ (black and dark
// red): whichever the serpentine scan meets first decides both.
TEST(ReduceToPalette, FirstColourMetInACellDecidesTheOthers)
{
    const Color a = makeColor(64, 56, 56), b = makeColor(70, 56, 56), white = 0xFFFFFF;
    struct Case { std::vector<std::vector<Color>> rows; std::vector<std::string> indices; };
    // Alone, a gives index 0 and b gives 1. In the last case a already settles the cell in the
    // first row, so b gets 0 although it is met before the second a. The differing results also
    // show that cell answers do not carry over from one call to the next.
    const Case cases[] = {
        {{{a, b}}, {"0 0"}},
        {{{b, a}}, {"1 1"}},
        // The second row runs right to left, so b comes first there.
        {{{white, white}, {a, b}}, {"19 19", "1 1"}},
        {{{a, white}, {a, b}}, {"0 19", "0 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexRows(ReduceToPalette(rasterOf(c.rows), rdSystem20, dkNearest, 8)), c.indices);
}

TEST(ReduceToPalette, ReadsEveryPixelFormatAsTrueColour)
{
    const FrameBitmap source = gradientWithNoise(19, 11);
    FrameBitmap grey(19, 11, 8);  // the default grey table
    FrameBitmap greyAsTrueColour(19, 11, 24);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 19; ++x) {
            grey.setPixel(x, y, (x * 13 + y * 7) % 256);
            // colorAt gives the colour behind the index, so this raster shows the same picture as
            // the 8-bit one without a table.
            greyAsTrueColour.setPixel(x, y, grey.colorAt(x, y));
        }
    for (TReductionMethod method : kIndexedMethods)
        for (TDitherKind dither : kDithers) {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << ", dither " << int(dither));
            EXPECT_EQ(ReduceToPalette(source.converted(32), method, dither, 8), ReduceToPalette(source, method, dither, 8));
            EXPECT_EQ(ReduceToPalette(grey, method, dither, 8), ReduceToPalette(greyAsTrueColour, method, dither, 8));
        }
}

TEST(ReduceToPalette, NoReductionGivesA24BitCopy)
{
    const FrameBitmap source = gradientWithNoise(9, 5);
    for (int bpp : {24, 32}) {
        // The loop varies the depth of the input only; the result is compared with the 24-bit
        // source both times.
        const FrameBitmap out = ReduceToPalette(bpp == 24 ? source : source.converted(32), rdNone, dkFloydSteinberg, 8);
        EXPECT_EQ(out, source) << bpp;
    }
}

// 2^bits colours for the octree, held to the sizes a GIF table can take:
// more than 256 would write indices past the table.
TEST(ReduceToPalette, OctreeSizeFollowsQuantizeBitsWithinAGifTable)
{
    const FrameBitmap source = gradientWithNoise(64, 48);  // far more than 256 colours
    struct Case { int bits; int colours; };
    // The cases go past both ends: 9 and 31 bits are held to 256 colours, and -3 gives one colour
    // just as 0 does. Neither 1 << 31 nor 1 << -3 yields a usable int, so the exponent itself
    // needs limiting.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{9, 256}, Case{31, 256}, Case{-3, 1}}) {
        const FrameBitmap out = ReduceToPalette(source, rdOctree, dkFloydSteinberg, c.bits);
        const std::vector<Rgb> palette = BuildOctreePalette(source, c.colours);
        // Only the palette's own entries are compared, as the table goes on to 256.
        EXPECT_TRUE(std::equal(palette.begin(), palette.end(), out.colorTable().begin())) << c.bits;
        uint32_t highest = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                highest = std::max(highest, out.pixel(x, y));
        EXPECT_LT(highest, uint32_t(c.colours)) << c.bits;
    }
}

TEST(ReduceToPalette, UnbuiltDitherKindsAndEmptyPalettesLeaveIndexZero)
{
    const FrameBitmap source = gradientWithNoise(7, 4);
    // These values lie outside kDithers. The colour table must still be filled as for dkNearest,
    // while the indices stay as in a new 8-bit raster.
    for (auto dither : {TDitherKind(3), TDitherKind(6), TDitherKind(200)}) {
        const FrameBitmap out = ReduceToPalette(source, rdWebCube216, dither, 8);
        EXPECT_EQ(out.colorTable(), ReduceToPalette(source, rdWebCube216, dkNearest, 8).colorTable());
        EXPECT_EQ(indexRows(out), indexRows(FrameBitmap(7, 4, 8))) << int(dither);
    }
    // With no entries there is nothing to choose from, so the indices stay zero and the table is
    // black throughout.
    const FrameBitmap empty = ReduceWithPalette(source, {}, dkFloydSteinberg);
    EXPECT_EQ(indexRows(empty), indexRows(FrameBitmap(7, 4, 8)));
    EXPECT_EQ(empty.colorTable(), std::vector<Rgb>(256));
}

TEST(ReduceToPalette, EmptySourceGivesEmptyResult)
{
    for (TReductionMethod method : kIndexedMethods) {
        const FrameBitmap out = ReduceToPalette(FrameBitmap(0, 0, 24), method, dkFloydSteinberg, 8);
        EXPECT_TRUE(out.empty());
        // The table keeps its full size even without pixels, so code reading it need not treat an
        // empty raster specially.
        EXPECT_EQ(out.colorTable().size(), 256u);
    }
}
