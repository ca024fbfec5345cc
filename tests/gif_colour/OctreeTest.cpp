#include "gif/Octree.h"

#include "Rasters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace fw;
using namespace fw::gif;
using fw::gif::test::rasterOf;

namespace {

const Color kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

std::vector<Rgb> withBlack(std::vector<Rgb> colours, size_t size)
{
    colours.resize(size, Rgb{});
    return colours;
}

// One row of pixels in the given order.
FrameBitmap row(const std::vector<Color>& colours) { return rasterOf({colours}); }

// Tree order: the child index at each level takes a bit of red, green and
// blue, most significant bit first; so leaves come out sorted by the colour's
// bits interleaved that way.
uint32_t treeKey(const Rgb& c)
{
    uint32_t key = 0;
    for (int bit = 7; bit >= 0; --bit)
        key = (key << 3) | (((c.r >> bit) & 1) << 2) | (((c.g >> bit) & 1) << 1) | ((c.b >> bit) & 1);
    return key;
}

}  // namespace

TEST(Octree, FoldsAndOrdersLeavesAsTheExamplesShow)
{
    const Color a = 0x000000, b = 0x000001, c = 0xFFFFFE, d = 0xFFFFFF;
    struct Case { const char* what; std::vector<Color> pixels; int colours; std::vector<Rgb> palette; };
    const Case cases[] = {
        {"one colour", {0x123456, 0x123456}, 4, {{0x12, 0x34, 0x56}}},
        {"blue before red", {kRed, kBlue}, 2, {{0, 0, 255}, {255, 0, 0}}},
        // Green's leaf makes three: single-child nodes fold level by level
        // without lowering the count until the root folds; then all is one leaf.
        {"third colour folds to the root", {kRed, kBlue, kGreen, 0x1E3C5A}, 2, {{71, 78, 86}}},
        {"averages round down", {0x0A0000, 0x0B0000}, 1, {{10, 0, 0}}},
        // Four leaves for three colours: the level-7 node made last (c and d
        // share it) folds first.
        {"newest node folds first", {a, b, c, d}, 3, {{0, 0, 0}, {0, 0, 1}, {255, 255, 254}}},
        // The same pixels in another order fold the other node.
        {"order of pixels matters", {c, d, a, b}, 3, {{0, 0, 0}, {255, 255, 254}, {255, 255, 255}}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(BuildOctreePalette(row(k.pixels), k.colours), withBlack(k.palette, size_t(k.colours))) << k.what;
}

TEST(Octree, OneColourIsTheRoundedDownAverageOfTheWholeSource)
{
    std::mt19937 random(11);
    FrameBitmap source(23, 17, 24);
    uint64_t sum[3] = {};
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            const Rgb c{uint8_t(random()), uint8_t(random()), uint8_t(random())};
            source.setPixel(x, y, test::colorOf(c));
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
    const uint64_t n = 23 * 17;
    const std::vector<Rgb> expected = {{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)}};
    EXPECT_EQ(BuildOctreePalette(source, 1), expected);
    EXPECT_EQ(BuildOctreePalette(source.converted(32), 1), expected);
}

TEST(Octree, FewColoursAreKeptExactlyInTreeOrder)
{
    std::mt19937 random(5);
    std::set<Color> distinct;
    while (distinct.size() < 200)
        distinct.insert(random() & 0xFFFFFF);
    std::vector<Color> pixels(distinct.begin(), distinct.end());
    pixels.insert(pixels.end(), distinct.begin(), distinct.end());  // each twice
    std::shuffle(pixels.begin(), pixels.end(), random);

    std::vector<Rgb> expected;
    for (Color c : distinct)
        expected.push_back({colorR(c), colorG(c), colorB(c)});
    std::sort(expected.begin(), expected.end(), [](const Rgb& x, const Rgb& y) { return treeKey(x) < treeKey(y); });

    for (int colours : {200, 256})
        EXPECT_EQ(BuildOctreePalette(rasterOf({pixels}), colours), withBlack(expected, size_t(colours)));
}

TEST(Octree, PaletteHasExactlyTheWantedSize)
{
    std::mt19937 random(9);
    FrameBitmap noise(80, 60, 24);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            noise.setPixel(x, y, random() & 0xFFFFFF);
    for (int colours : {1, 2, 16, 100, 256}) {
        const std::vector<Rgb> palette = BuildOctreePalette(noise, colours);
        EXPECT_EQ(palette.size(), size_t(colours));
    }
    EXPECT_EQ(BuildOctreePalette(FrameBitmap(0, 0, 24), 4), std::vector<Rgb>(4));
    EXPECT_TRUE(BuildOctreePalette(noise, 0).empty());
}
