/*
 * Checks that a single colour becomes the expected palette index, together with the colour stored
 * at that index. Tables of cases pin down the fixed methods and their palettes first. The later
 * tests concentrate on TFastColorLookup, which divides colours into cells of 8 x 8 x 8 and
 * remembers one answer per cell. Because of that memory the order of queries matters, so tests
 * that compare separate cases build a new lookup for each one. A plain search through the whole
 * palette serves as the independent reference for the nearest entry.
 */
#include "gif/ColorReduction.h"
#include "gif/HalftonePalette.h"

#include "Rasters.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

using namespace fw;
using namespace fw::gif;

namespace {

// Three methods have lookup classes of their own; the others search a fixed palette. rdNone and
// rdOctree would also reach the default branch, but methodPalette has no entries for them, so the
// cases here do not use them.
std::unique_ptr<TColorLookup> lookupFor(TReductionMethod method)
{
    switch (method) {
    case rdMonochrome: return std::make_unique<TMonochromeLookup>();
    case rdGrayScale256: return std::make_unique<TGrayScaleLookup>();
    case rdWebCube216: return std::make_unique<TNetscapeColorLookup>();
    default: return std::make_unique<TFastColorLookup>(methodPalette(method));
    }
}

// Nearest by the sum of channel differences, lowest index on ties.
int bruteForceNearest(const std::vector<Rgb>& palette, Rgb c)
{
    // The starting distance only has to exceed 765, the largest sum by which three channels can
    // differ. The strict comparison below keeps the lowest index on a tie, and an empty palette
    // gives -1.
    int best = -1, bestDistance = 1 << 30;
    for (int i = 0; i < int(palette.size()); ++i) {
        const Rgb& p = palette[i];
        const int d = std::abs(c.r - p.r) + std::abs(c.g - p.g) + std::abs(c.b - p.b);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

TEST(ColorLookups, MapColoursToTheirIndexAndColour)
{
    struct Case { TReductionMethod method; Rgb in; int index; Rgb out; };
    // Several inputs sit on either side of a step. In the web cube (47,48,255) steps to 0, 1 and
    // 5, so its index is 0 * 36 + 1 * 6 + 5 = 11; a channel of 251 gives 254 div 51 = 4, while 252
    // gives 5.
    const Case cases[] = {
        // Monochrome splits the weighted sum 77R + 150G + 29B above 32512.
        {rdMonochrome, {255, 255, 255}, 1, {255, 255, 255}},
        {rdMonochrome, {128, 128, 128}, 1, {255, 255, 255}},  // 32768
        {rdMonochrome, {127, 127, 127}, 0, {0, 0, 0}},        // 32512 exactly
        {rdMonochrome, {0, 255, 0}, 1, {255, 255, 255}},
        {rdMonochrome, {255, 0, 255}, 0, {0, 0, 0}},
        // Grey is the same sum divided by 256.
        {rdGrayScale256, {255, 255, 255}, 255, {255, 255, 255}},
        {rdGrayScale256, {255, 0, 0}, 76, {76, 76, 76}},
        {rdGrayScale256, {0, 255, 0}, 149, {149, 149, 149}},
        {rdGrayScale256, {0, 0, 255}, 28, {28, 28, 28}},
        {rdGrayScale256, {10, 20, 30}, 18, {18, 18, 18}},
        // The web cube steps each channel at (c + 3) div 51.
        {rdWebCube216, {47, 48, 255}, 11, {0, 51, 255}},
        {rdWebCube216, {252, 252, 252}, 215, {255, 255, 255}},
        {rdWebCube216, {251, 251, 251}, 172, {204, 204, 204}},
        {rdWebCube216, {255, 0, 0}, 180, {255, 0, 0}},
        {rdWebCube216, {0, 0, 0}, 0, {0, 0, 0}},
        // Fixed palettes through the fast lookup: exact entries, then nearest.
        {rdSystem20, {192, 220, 192}, 8, {192, 220, 192}},
        {rdSystem20, {255, 251, 240}, 10, {255, 251, 240}},
        {rdSystem20, {250, 10, 5}, 13, {255, 0, 0}},
        {rdSystemGray4, {100, 100, 100}, 1, {128, 128, 128}},
        {rdSystemGray4, {170, 170, 170}, 2, {192, 192, 192}},
        {rdSystemGray4, {230, 230, 230}, 3, {255, 255, 255}},
        {rdHalftone256, {255, 255, 255}, 251, {255, 255, 255}},
        {rdHalftone256, {102, 102, 102}, 253, {102, 102, 102}},
    };
    for (const Case& c : cases) {
        auto lookup = lookupFor(c.method);
        // This start value matches none of the expected colours, so a lookup that leaves it
        // unwritten fails the second check.
        Rgb out{1, 2, 3};
        EXPECT_EQ(lookup->NearestIndex(c.in.r, c.in.g, c.in.b, out), c.index)
            << int(c.method) << ": " << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
        EXPECT_EQ(out, c.out) << int(c.method) << ": " << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    }
}

TEST(ColorLookups, FixedPalettesHoldTheirEntriesInOrder)
{
    // Only selected entries are listed, beside the full size. The web cube index 36 * 2 + 6 * 3 +
    // 4 = 94 spells out steps 2, 3 and 4 of red, green and blue, which are 102, 153 and 204.
    struct Case { TReductionMethod method; size_t size; std::vector<std::pair<int, Rgb>> entries; };
    const Case cases[] = {
        {rdSystem20, 20, {{0, {0, 0, 0}}, {3, {128, 128, 0}}, {7, {192, 192, 192}}, {8, {192, 220, 192}},
                          {9, {166, 202, 240}}, {10, {255, 251, 240}}, {11, {160, 160, 164}},
                          {12, {128, 128, 128}}, {16, {0, 0, 255}}, {19, {255, 255, 255}}}},
        {rdSystemGray4, 4, {{0, {0, 0, 0}}, {1, {128, 128, 128}}, {2, {192, 192, 192}}, {3, {255, 255, 255}}}},
        {rdMonochrome, 2, {{0, {0, 0, 0}}, {1, {255, 255, 255}}}},
        {rdGrayScale256, 256, {{0, {0, 0, 0}}, {77, {77, 77, 77}}, {255, {255, 255, 255}}}},
        {rdWebCube216, 216, {{0, {0, 0, 0}}, {11, {0, 51, 255}}, {36 * 2 + 6 * 3 + 4, {102, 153, 204}},
                             {215, {255, 255, 255}}}},
        {rdHalftone256, 256, {{0, {0, 0, 0}}, {251, {255, 255, 255}}, {252, {51, 51, 51}}, {255, {204, 204, 204}}}},
        {rdNone, 0, {}},
        {rdOctree, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Rgb> palette = methodPalette(c.method);
        // A wrong size has to end the test here, because the loop below indexes the palette
        // without a bounds check.
        ASSERT_EQ(palette.size(), c.size) << int(c.method);
        for (const auto& [index, colour] : c.entries)
            EXPECT_EQ(palette[index], colour) << int(c.method) << " entry " << index;
    }
}

TEST(ColorLookups, HalftonePaletteHas256DistinctColours)
{
    const std::vector<Rgb> palette = halftonePalette();
    std::set<Color> distinct;
    for (const Rgb& c : palette)
        distinct.insert(test::colorOf(c));
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(palette, methodPalette(rdHalftone256));
}

TEST(FastColorLookup, CellOfAPaletteColourAnswersWithTheFirstEntryInIt)
{
    struct Case { std::vector<Rgb> palette; Rgb query; int index; };
    // A cell is found by dropping the low three bits of each channel, so 0 to 7 fall together and
    // 8 starts the next cell. In the second case (8,0,0) therefore lies outside the cell of
    // (1,1,1), and entry 1 is the first one in it.
    const Case cases[] = {
        // (7,7,7) is itself entry 1, but entry 0 claimed the cell first.
        {{{0, 0, 0}, {7, 7, 7}}, {7, 7, 7}, 0},
        {{{8, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1, 1, 1}, 1},
        // Entry 1 is nearer to (6,6,6) than entry 0, but shares its cell with entry 0.
        {{{0, 0, 0}, {6, 6, 6}, {200, 0, 0}}, {6, 6, 6}, 0},
    };
    for (const Case& c : cases) {
        TFastColorLookup lookup(c.palette);
        Rgb out;
        EXPECT_EQ(lookup.NearestIndex(c.query.r, c.query.g, c.query.b, out), c.index);
        // The colour handed back is that of the chosen entry, not the query: (7,7,7) comes back as
        // (0,0,0).
        EXPECT_EQ(out, c.palette[c.index]);
    }
}

TEST(FastColorLookup, SearchTakesTheSmallestChannelDistanceAndTheLowestIndexOnTies)
{
    // None of the queries below shares a cell with a palette colour, so they are answered by
    // distance and not by a claimed cell.
    const std::vector<Rgb> palette = {{10, 0, 0}, {0, 10, 0}, {200, 200, 200}, {0, 10, 0}};
    struct Case { Rgb query; int index; };
    for (const Case c : {Case{{100, 100, 100}, 0},   // 290 to both 0 and 1
                         Case{{5, 40, 0}, 1},        // 45 against 35 to entry 1
                         Case{{150, 150, 150}, 2},
                         Case{{0, 40, 0}, 1}}) {     // entry 3 is a later copy of 1
        TFastColorLookup lookup(palette);
        Rgb out;
        EXPECT_EQ(lookup.NearestIndex(c.query.r, c.query.g, c.query.b, out), c.index)
            << int(c.query.r) << "," << int(c.query.g) << "," << int(c.query.b);
    }
}

// The first colour asked of a cell holding no palette colour gets the true
// nearest entry, checked here against a plain search for every such cell.
TEST(FastColorLookup, FirstAnswerOfEachCellIsTheNearestEntry)
{
    std::mt19937 random(7);
    std::vector<Rgb> palette(256);
    for (Rgb& c : palette)
        c = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
    std::set<int> paletteCells;
    for (const Rgb& c : palette)
        paletteCells.insert(((c.b >> 3) << 10) | ((c.g >> 3) << 5) | (c.r >> 3));

    // One lookup can serve the whole loop, since no cell is asked more than once.
    TFastColorLookup lookup(palette);
    for (int cell = 0; cell < 32768; ++cell) {
        // A cell with a palette colour answers with its first entry, which need not be the
        // nearest, so the plain search is no reference for it.
        if (paletteCells.count(cell))
            continue;
        // The cell number holds red in its low five bits, then green, then blue, as in
        // paletteCells above. The random low bits pick a colour inside the cell: cell 33 gives red
        // and green from 8 to 15 and blue from 0 to 7.
        const Rgb c{uint8_t(((cell & 31) << 3) | (random() & 7)), uint8_t((((cell >> 5) & 31) << 3) | (random() & 7)),
                    uint8_t(((cell >> 10) << 3) | (random() & 7))};
        Rgb out;
        const int index = lookup.NearestIndex(c.r, c.g, c.b, out);
        ASSERT_EQ(index, bruteForceNearest(palette, c)) << "cell " << cell;
        ASSERT_EQ(out, palette[index]);
    }
}

TEST(FastColorLookup, LaterColoursOfACellGetTheFirstAnswer)
{
    // (64,56,56) is as far from black as from dark red, so black wins; (70,56,56)
    // is nearer dark red. Both lie in the same 8 x 8 x 8 cell.
    const Rgb a{64, 56, 56}, b{70, 56, 56};
    const std::vector<Rgb> palette = methodPalette(rdSystem20);
    // Colour a is 176 from both black and (128,0,0); b is 182 from black but 170 from dark red. If
    // both had the same nearest entry, the loop below could not show which query decided the cell.
    ASSERT_EQ(bruteForceNearest(palette, a), 0);
    ASSERT_EQ(bruteForceNearest(palette, b), 1);
    struct Case { Rgb first, second; int index; };
    for (const Case c : {Case{a, b, 0}, Case{b, a, 1}}) {
        // The lookup must be new for each order, or the second case would meet the answer stored
        // by the first.
        TFastColorLookup lookup(palette);
        Rgb out;
        EXPECT_EQ(lookup.NearestIndex(c.first.r, c.first.g, c.first.b, out), c.index);
        EXPECT_EQ(lookup.NearestIndex(c.second.r, c.second.g, c.second.b, out), c.index);
    }
}
