/*
 * Checks the GIF colour table on its own: the bits needed for its size, its limit of 256 entries,
 * the errors for a full table and a bad index, and how lookups depend on the sort flag. Each test
 * takes the global table of a new image and fills it mostly with greys, whose value tells the
 * entries apart.
 */
#include "gif/GIFImage.h"

#include <gtest/gtest.h>

using namespace fw::gif;
using fw::Rgb;

namespace {
Rgb grey(int v) { return {uint8_t(v), uint8_t(v), uint8_t(v)}; }

// Gives the text of the GIFException that f raises, or an empty string when it raises nothing.
// Other exception types pass through and fail the test.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GIFException& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ColorMap, BitsPerPixelIsTheSmallestPowerHoldingTheColours)
{
    TGIFImage image;
    TGIFColorMap& map = image.GlobalColorMap();
    struct Case { int count, bits; };
    // The table is not emptied between cases, only topped up, so the counts in the list must rise:
    // going from 5 to 8 appends three greys.
    int have = 0;
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{8, 3},
                         Case{9, 4}, Case{128, 7}, Case{129, 8}, Case{256, 8}}) {
        while (have < c.count)
            map.AppendColor(grey(have++));
        EXPECT_EQ(map.BitsPerPixel(), c.bits) << c.count << " colours";
    }
}

TEST(ColorMap, FullTableAndBadIndexRaiseTheirTexts)
{
    TGIFImage image;
    TGIFColorMap& map = image.GlobalColorMap();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(map.AppendColor(grey(i)), i);
    EXPECT_EQ(errorOf([&] { map.AppendColor(grey(1)); }), "Color table overflow");
    // This colour is not a grey, so it is not in the table and would need a 257th entry.
    EXPECT_EQ(errorOf([&] { map.FindOrAppendColor({1, 2, 3}); }), "Color table overflow");
    EXPECT_EQ(map.FindOrAppendColor(grey(77)), 77) << "a present colour needs no room";
    EXPECT_EQ(errorOf([&] { map.RemoveColor(256); }), "Invalid color index");
    EXPECT_EQ(errorOf([&] { map.RemoveColor(-1); }), "Invalid color index");
    map.RemoveColor(0);
    EXPECT_EQ(map.ColorCount(), 255);
    EXPECT_EQ(map[0], grey(1)) << "later entries move down";
    // Grey 255 was at index 255 and moved down by one when entry 0 went.
    EXPECT_EQ(map.FindColor(grey(255)), 254);
}

// Duplicates tell the search direction apart: a table sorted by use answers
// with the first entry, an unsorted one with the last.
TEST(ColorMap, SearchDirectionFollowsTheSortFlag)
{
    TGIFImage image;
    TGIFColorMap& map = image.GlobalColorMap();
    map.AppendColor(grey(9));
    map.AppendColor(grey(5));
    map.AppendColor(grey(9));
    EXPECT_EQ(map.FindColor(grey(9)), 2);
    map.SortedByUse = true;
    EXPECT_EQ(map.FindColor(grey(9)), 0);
    EXPECT_EQ(map.FindColor(grey(4)), -1);
    map.AppendColor(grey(4));
    EXPECT_FALSE(map.SortedByUse) << "appending clears the flag";
    // Set again before each operation, so that each one is seen to clear the flag by itself.
    map.SortedByUse = true;
    map.RemoveColor(3);
    EXPECT_FALSE(map.SortedByUse) << "removing clears the flag";
    map.SortedByUse = true;
    map.Clear();
    EXPECT_FALSE(map.SortedByUse);
    EXPECT_EQ(map.ColorCount(), 0);
}
