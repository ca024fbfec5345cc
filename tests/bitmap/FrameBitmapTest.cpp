/*
 * Checks row layout, pixel access, clipped drawing, depth conversion and bilinear stretching on
 * bitmaps small enough to work out by hand.
 */
#include "platform/bitmap/FrameBitmap.h"
#include "platform/bitmap/Stretch.h"

#include <gtest/gtest.h>

using fw::FrameBitmap;

TEST(FrameBitmap, RowsArePaddedToFourBytesForEveryDepth)
{
    struct Case { int width, bpp, stride; };
    // A row is width times depth in bits, rounded up to whole groups of 4 bytes: 33 pixels of 1
    // bit need 5 bytes and take 8, 5 pixels of 24 bits need 15 and take 16.
    for (const Case c : {Case{1, 1, 4}, Case{33, 1, 8}, Case{3, 4, 4}, Case{9, 4, 8}, Case{5, 8, 8},
                         Case{3, 24, 12}, Case{5, 24, 16}, Case{3, 32, 12}}) {
        FrameBitmap b(c.width, 2, c.bpp);
        EXPECT_EQ(b.stride(), c.stride) << c.width << "x" << c.bpp;
        EXPECT_EQ(b.byteSize(), size_t(c.stride) * 2);
        EXPECT_EQ(b.colorTable().size(), c.bpp <= 8 ? size_t(1) << c.bpp : 0u);
    }
}

TEST(FrameBitmap, TrueColourIsStoredBlueGreenRedFromTheTop)
{
    FrameBitmap b(2, 2, 24);
    b.setPixel(1, 0, fw::makeColor(10, 20, 30));
    const uint8_t* row = b.scanLine(0);
    // Pixel 1 starts at byte 3, after the 3 bytes of pixel 0.
    EXPECT_EQ(row[3], 30);
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_EQ(b.colorAt(1, 0), fw::makeColor(10, 20, 30));
    EXPECT_EQ(b.colorAt(1, 1), 0u);
}

TEST(FrameBitmap, PackedIndicesKeepTheirNeighbours)
{
    for (int bpp : {1, 4}) {
        FrameBitmap b(9, 1, bpp);
        // All bits of an index set, next to zeros, so a write that spills into the neighbouring
        // pixel shows.
        const uint32_t top = (1u << bpp) - 1;
        for (int x = 0; x < 9; ++x)
            b.setPixel(x, 0, x % 2 ? top : 0);
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(b.pixel(x, 0), x % 2 ? top : 0) << bpp << " bits, x " << x;
    }
}

TEST(FrameBitmap, DrawClipsAndConvertsBetweenDepths)
{
    FrameBitmap dst(4, 3, 32);
    dst.fill(fw::makeColor(1, 2, 3));
    FrameBitmap src(3, 3, 24);
    src.fill(fw::makeColor(200, 100, 50));
    // The source covers columns 2 to 4 and rows -1 to 1, so just columns 2 and 3 of rows 0 and 1
    // may change.
    dst.draw(src, 2, -1);
    EXPECT_EQ(dst.colorAt(1, 0), fw::makeColor(1, 2, 3));
    EXPECT_EQ(dst.colorAt(2, 0), fw::makeColor(200, 100, 50));
    EXPECT_EQ(dst.colorAt(3, 1), fw::makeColor(200, 100, 50));
    EXPECT_EQ(dst.colorAt(3, 2), fw::makeColor(1, 2, 3));
    // The fourth byte of pixel 2 must be 255 although the 24-bit source has no such byte.
    EXPECT_EQ(dst.scanLine(0)[2 * 4 + 3], 255);

    const FrameBitmap back = dst.converted(24);
    EXPECT_EQ(back.bitsPerPixel(), 24);
    EXPECT_EQ(back.colorAt(3, 1), fw::makeColor(200, 100, 50));
}

TEST(Stretch, SamplesTheSpacedSourceColumnsAndBlendsBetweenThem)
{
    // 3 source columns 0, 100, 200 to 4 destination columns: positions 0, .5, 1, 1.5.
    FrameBitmap src(3, 1, 24);
    for (int x = 0; x < 3; ++x)
        src.setPixel(x, 0, fw::makeColor(uint8_t(x * 100), 0, 0));
    const FrameBitmap out = fw::stretchBilinear(src, 4, 2);
    ASSERT_EQ(out.width(), 4);
    ASSERT_EQ(out.height(), 2);
    // The step is (3 - 1) / 4 = 0.5 source columns, so the last column lies halfway between 100
    // and 200.
    const int expected[] = {0, 50, 100, 150};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(fw::colorR(out.colorAt(x, y)), expected[x]) << x;
}

TEST(Stretch, EmptySizesGiveEmptyPictures)
{
    FrameBitmap src(3, 3, 32);
    EXPECT_TRUE(fw::stretchBilinear(src, 0, 5).empty());
    EXPECT_TRUE(fw::stretchBilinear(FrameBitmap(0, 0, 24), 4, 4).colorAt(3, 3) == 0);
}
