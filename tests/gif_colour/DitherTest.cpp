/*
 * Checks the ditherers from several sides: index patterns fixed in advance, an independent Stucki
 * version, and properties that hold for any correct error diffusion. Most tests send a small
 * raster through ReduceToPalette() and compare the resulting indices as rows of text. One passes
 * its own palette to ReduceWithPalette(), and the last drives the ditherer objects directly, to
 * show that the reduction adds nothing to what they do.
 */
#include "gif/ColorReduction.h"
#include "gif/Dither.h"

#include "Rasters.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Stucki's first row shows how a pattern arises. 128 becomes white with error -127, and 8/42
    // of that brings the next pixel to 105, which is black. Its error of 105, less what is still
    // due from the first pixel, lifts the third to 136, white again, and the fourth falls to 116,
    // black.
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

// Small pictures whose indices were worked out step by step from the rules:
// clamped pixels (errors of 0 that leave the held shares alone), grey and
// colour errors, both scan directions.
TEST(Dither, SpreadsErrorsWhereTheRulesPlaceThem)
{
    // Builds a raster from rows of grey levels, with all three channels equal, so the errors are
    // equal in each channel too.
    auto greys = [](std::vector<std::vector<int>> levels) {
        std::vector<std::vector<Color>> rows;
        for (const auto& row : levels) {
            rows.emplace_back();
            for (int v : row)
                rows.back().push_back(makeColor(v, v, v));
        }
        return test::rasterOf(rows);
    };
    const FrameBitmap mixed = greys({{100, 255, 60, 200, 30}, {140, 90, 255, 0, 180}, {70, 220, 110, 160, 40},
                                     {250, 10, 130, 90, 200}});
    // Many levels lie at or next to 0 and 255, so incoming errors often push them past the range
    // and the clamp comes into play.
    const FrameBitmap clamped = greys({{200, 255, 230, 200, 255}, {0, 200, 0, 0, 255}, {60, 255, 0, 100, 100},
                                       {60, 128, 255, 230, 128}});
    const FrameBitmap colours = test::rasterOf(
        {{0xC8285A, 0x0AFA80, 0x808000, 0xFF00FF, 0x3CBE1E, 0x5A5AC8},
         {0x0080FF, 0xC0C0C0, 0x9614DC, 0x282828, 0xFAC864, 0x800040},
         {0x468CD2, 0xFFFF00, 0x0582C3, 0xDC3C3C, 0x646464, 0x1EFAFA}});
    // source is a reference, so the rasters have to be named variables that outlive the table of
    // cases.
    struct Case { const FrameBitmap& source; TReductionMethod method; TDitherKind dither; Rows rows; };
    // The two ditherers part on the same picture: the fourth pixel of the third row is 0 with
    // Floyd-Steinberg and 1 with Stucki. Mixing them up would fail here.
    const Case cases[] = {
        {mixed, rdMonochrome, dkFloydSteinberg, {"0 1 0 1 0", "1 0 1 0 1", "0 1 1 0 0", "1 0 1 0 1"}},
        {mixed, rdMonochrome, dkStucki, {"0 1 0 1 0", "1 0 1 0 1", "0 1 1 1 0", "1 0 0 0 1"}},
        {mixed, rdSystemGray4, dkFloydSteinberg, {"1 3 0 3 0", "1 1 3 0 2", "1 2 1 1 0", "3 0 1 1 2"}},
        {mixed, rdSystemGray4, dkStucki, {"1 3 0 2 0", "1 1 3 0 2", "1 2 1 2 0", "3 0 1 1 2"}},
        {clamped, rdMonochrome, dkFloydSteinberg, {"1 1 1 1 1", "0 1 0 0 1", "0 1 0 0 0", "0 1 1 1 1"}},
        {colours, rdSystemGray4, dkFloydSteinberg, {"1 1 1 2 1 1", "1 1 2 0 2 0", "1 2 1 1 1 2"}},
        {colours, rdSystemGray4, dkStucki, {"1 1 1 2 1 1", "1 2 1 0 2 0", "1 2 1 1 1 2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexRows(ReduceToPalette(c.source, c.method, c.dither, 8)), c.rows)
            << "method " << int(c.method) << ", dither " << int(c.dither);
}

// Stucki is the textbook serpentine scheme with shares outside the picture
// dropped; here against a plain version over a whole-picture error buffer.
TEST(Dither, StuckiMatchesAWholePictureErrorBuffer)
{
    std::mt19937 random(17);
    const int width = 23, height = 17;
    FrameBitmap source(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.setPixel(x, y, makeColor(uint8_t(x * 11 + random() % 30), uint8_t(y * 15 + random() % 30),
                                            uint8_t(random())));
    struct Share { int dx, dy, weight; };
    // The weights add up to 42, the divisor used below, so a pixel away from the edges passes on
    // its whole error.
    const Share shares[] = {{1, 0, 8},  {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                            {2, 1, 2},  {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
    for (TReductionMethod method : {rdWebCube216, rdSystem20, rdMonochrome}) {
        TNetscapeColorLookup cube;
        TMonochromeLookup mono;
        TFastColorLookup fast(methodPalette(method));
        // cube and mono are sibling types with no common type for the conditional operator; the
        // casts to the base reference supply one, and the chosen object is used in place, not
        // copied.
        TColorLookup& lookup = method == rdWebCube216 ? static_cast<TColorLookup&>(cube)
                               : method == rdMonochrome ? static_cast<TColorLookup&>(mono) : fast;
        // Three sums per pixel, kept in 42nds and divided only when the pixel is reached, so
        // rounding happens once per channel and not once per share.
        std::vector<int> errors(size_t(width) * height * 3, 0);
        FrameBitmap expected(width, height, 8);
        for (int y = 0; y < height; ++y) {
            const int d = y % 2 ? -1 : 1;
            for (int i = 0; i < width; ++i) {
                const int x = d > 0 ? i : width - 1 - i;
                const Color c = source.colorAt(x, y);
                const int in[3] = {colorR(c), colorG(c), colorB(c)};
                int v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = std::clamp(in[k] + (errors[(size_t(y) * width + x) * 3 + k] + 21) / 42, 0, 255);
                Rgb p;
                expected.setPixel(x, y, uint32_t(lookup.NearestIndex(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), p)));
                // The error is measured from the clamped value. A channel at 250 with 20 added
                // counts as 255, so against white it passes on 0 and not 15.
                const int e[3] = {v[0] - p.r, v[1] - p.g, v[2] - p.b};
                for (const Share& s : shares) {
                    // On right-to-left rows d mirrors the shares, so the weight of 8 lands on x -
                    // 1, the next pixel to be mapped. Unmirrored, it would go to one already done
                    // and be lost.
                    const int nx = x + s.dx * d, ny = y + s.dy;
                    // ny needs no lower check because dy is never negative.
                    if (nx < 0 || nx >= width || ny >= height)
                        continue;
                    for (int k = 0; k < 3; ++k)
                        errors[(size_t(ny) * width + nx) * 3 + k] += s.weight * e[k];
                }
            }
        }
        EXPECT_EQ(indexRows(ReduceToPalette(source, method, dkStucki, 8)), indexRows(expected)) << int(method);
    }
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
            // Written the way indexRows() prints a row: indices parted by single spaces, with 1
            // for white.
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
    // In the first case each pixel leaves an error of 55. Unclamped, 255 + 55 = 310 would wrap to
    // 54 in a byte, which is nearer to 0 than to 200 and would give index 0. The third case has an
    // error in red alone, so the channels must be kept apart.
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
    // The long, narrow shapes give the edges more weight, where shares are dropped or held in
    // margin slots. At 64 by 64, grey 30 should give about 482 white pixels of 4096, and the
    // tolerance allows some 82 either way.
    for (const Case size : {Case{64, 64, 0.02}, Case{160, 40, 0.02}, Case{40, 160, 0.02}})
        for (int level : {30, 77, 128, 190, 240})
            for (TDitherKind dither : {dkFloydSteinberg, dkStucki}) {
                const FrameBitmap out = ReduceToPalette(flat(size.width, size.height, makeColor(level, level, level)),
                                                        rdMonochrome, dither, 8);
                // White is index 1 and black 0, so adding up the indices counts the white pixels.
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
    // The plain engine serves as the nearest-colour case: it walks the same serpentine as the two
    // ditherers derived from it. All three share one lookup, and each is told the row width of 5
    // at the start.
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
            // MapPixel() moves the column on by itself, so the loop only reads it again. The row
            // is over when the column leaves 0 to 4, on the right in even rows and on the left in
            // odd ones.
            for (int x = ditherer->Column(); x >= 0 && x < 5; x = ditherer->Column())
                out.setPixel(x, y, uint32_t(ditherer->MapPixel(100, 150, 200)));
            // EndRow() turns the direction and puts the column on the first pixel of the next row,
            // which the two checks above confirm. It has to be called once after every row.
            ditherer->EndRow();
        }
        EXPECT_EQ(indexRows(out), indexRows(ReduceToPalette(source, rdWebCube216, kind, 8))) << int(kind);
    }
}
