#include "platform/imaging/Quantizer.h"
#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>

using namespace fw;
using namespace fw::imaging;

namespace {

// A moving colour field with noise: far more than 256 colours per picture.
FrameBitmap busyPicture(int frame, int width = 120, int height = 70)
{
    std::mt19937 random{uint32_t(frame)};
    FrameBitmap p(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int noise = int(random() % 24);
            p.setPixel(x, y, makeColor(uint8_t((x * 2 + frame * 9) & 255), uint8_t((y * 3 + noise) & 255),
                                       uint8_t((x + y + frame * 17 + noise) & 255)));
        }
    return p;
}

// Grey rising from left to right, the same on every row.
FrameBitmap greyRamp(int width, int height)
{
    FrameBitmap p(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = uint8_t(x * 255 / (width - 1));
            p.setPixel(x, y, makeColor(v, v, v));
        }
    return p;
}

// How often the colour changes between neighbours along row y.
int changesAlongRow(const FrameBitmap& indexed, int y)
{
    int changes = 0;
    for (int x = 1; x < indexed.width(); ++x)
        changes += indexed.colorAt(x, y) != indexed.colorAt(x - 1, y);
    return changes;
}

}  // namespace

TEST(Quantizer, SharedPaletteKeepsItsLimitAndEveryRemappedPictureUsesOnlyIt)
{
    for (const bool dither : {false, true}) {
        Quantizer quantizer(255);
        std::vector<FrameBitmap> pictures;
        for (int frame = 0; frame < 5; ++frame) {
            pictures.push_back(busyPicture(frame));
            quantizer.addPicture(pictures.back());
        }
        quantizer.makePalette();
        const std::vector<Rgb> palette = quantizer.palette();
        ASSERT_LE(palette.size(), 255u);
        ASSERT_GT(palette.size(), 100u);
        for (const FrameBitmap& picture : pictures) {
            const FrameBitmap indexed = quantizer.remap(picture, dither);
            ASSERT_EQ(indexed.bitsPerPixel(), 8);
            ASSERT_EQ(indexed.width(), picture.width());
            EXPECT_EQ(indexed.colorTable(), palette);
            for (int y = 0; y < indexed.height(); ++y) {
                const uint8_t* row = indexed.scanLine(y);
                ASSERT_TRUE(std::all_of(row, row + indexed.width(), [&](uint8_t i) { return i < palette.size(); }));
            }
        }
    }
}

// Pictures past the first few are counted from every other row: a line one
// pixel high that only they show still gets its colour, on an odd row or an
// even one, and so does a strip of one-row pictures.
TEST(Quantizer, AOnePixelLineInTheLaterPicturesGetsItsColour)
{
    const Rgb red{220, 20, 30};
    for (const int lineRow : {6, 7}) {
        Quantizer quantizer(64);
        std::vector<FrameBitmap> pictures;
        for (int frame = 0; frame < 2 * Quantizer::kWholePictures; ++frame) {
            pictures.push_back(busyPicture(frame, 90, 41));
            if (frame >= Quantizer::kWholePictures)
                for (int x = 0; x < 90; ++x)
                    pictures.back().setPixel(x, lineRow, makeColor(red.r, red.g, red.b));
            quantizer.addPicture(pictures.back());
        }
        quantizer.makePalette();
        const FrameBitmap indexed = quantizer.remap(pictures.back(), false);
        const Rgb shown = indexed.colorTable()[indexed.scanLine(lineRow)[45]];
        EXPECT_LE(std::abs(shown.r - red.r) + std::abs(shown.g - red.g) + std::abs(shown.b - red.b), 12)
            << "row " << lineRow << ": " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    }
    Quantizer oneRow(16);
    FrameBitmap blue(30, 1, 24), redRow(30, 1, 24);
    blue.fill(makeColor(0, 0, 255));
    redRow.fill(makeColor(red.r, red.g, red.b));
    for (int frame = 0; frame < Quantizer::kWholePictures + 2; ++frame)
        oneRow.addPicture(frame < Quantizer::kWholePictures ? blue : redRow);
    oneRow.makePalette();
    EXPECT_EQ(oneRow.palette().size(), 2u);
}

TEST(Quantizer, FewColoursAreKeptExactly)
{
    const FrameBitmap picture = test::sixColourPicture();
    for (const int colours : {16, 256}) {
        const FrameBitmap indexed = quantizePicture(picture, colours, true);
        EXPECT_LE(indexed.colorTable().size(), 6u);
        EXPECT_EQ(test::rgbBytes(indexed), test::rgbBytes(picture)) << colours << " colours";
    }
}

TEST(Quantizer, WithoutDitheringAFlatGradientShowsPlainBandsWithDitheringAPattern)
{
    const FrameBitmap ramp = greyRamp(512, 24);
    Quantizer quantizer(16);
    quantizer.addPicture(ramp);
    quantizer.makePalette();

    // Plain bands: every row the same, the grey only ever rising, one change per band edge.
    const FrameBitmap plain = quantizer.remap(ramp, false);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x)
            ASSERT_EQ(plain.colorAt(x, y), plain.colorAt(x, 0)) << x << "," << y;
        for (int x = 1; x < plain.width(); ++x)
            ASSERT_GE(colorR(plain.colorAt(x, y)), colorR(plain.colorAt(x - 1, y))) << x;
    }
    EXPECT_LE(changesAlongRow(plain, 0), 15);

    // Dithered: neighbouring pixels alternate between bands, and rows differ.
    const FrameBitmap dithered = quantizer.remap(ramp, true);
    EXPECT_GT(changesAlongRow(dithered, 5), 60);
    int rowsLikeTheFirst = 0;
    for (int y = 1; y < dithered.height(); ++y)
        rowsLikeTheFirst += std::equal(dithered.scanLine(y), dithered.scanLine(y) + dithered.width(),
                                       dithered.scanLine(0));
    EXPECT_LT(rowsLikeTheFirst, dithered.height() - 1);
}

// A frame's palette is spent on the pixels that change: with the red left
// half still and kept, no colour goes to red, and only the kept pixels take
// the entry past the palette's colours.
TEST(Quantizer, AFramesPaletteLeavesStillPixelsOutAndGivesKeptOnesTheirEntry)
{
    // Rows of an odd width are padded in the picture, not in the masks.
    const int width = 121, height = 71;
    FrameBitmap picture = busyPicture(0, width, height);
    std::vector<uint8_t> leftHalf(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color busy = picture.colorAt(x, y);
            if (x >= width / 2) {
                picture.setPixel(x, y, makeColor(uint8_t(colorR(busy) / 4), colorG(busy), colorB(busy)));
                continue;
            }
            picture.setPixel(x, y, makeColor(uint8_t(200 + (x * 7 + y * 3) % 56), uint8_t(x % 30), uint8_t(y % 30)));
            leftHalf[size_t(y) * width + size_t(x)] = 1;
        }
    const std::vector<uint8_t> nothing(leftHalf.size(), 0);
    for (const bool dither : {true, false}) {
        SCOPED_TRACE(dither ? "dithered" : "plain");
        FramePalette palette(picture, leftHalf, 32);
        int keptIndex = -1;
        const FrameBitmap indexed = palette.remap(picture, leftHalf, dither, keptIndex);
        const std::vector<Rgb>& table = indexed.colorTable();
        ASSERT_GE(keptIndex, 0);
        ASSERT_LT(size_t(keptIndex), table.size());
        EXPECT_LE(table.size(), 33u);
        for (size_t i = 0; i < table.size(); ++i)
            if (int(i) != keptIndex) {
                EXPECT_LT(table[i].r, 150) << "entry " << i << " went to the still red";
            }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t index = indexed.scanLine(y)[x];
                ASSERT_LT(index, table.size());
                ASSERT_EQ(index == keptIndex, x < width / 2) << x << "," << y;
            }

        // Nothing still, nothing kept: every pixel takes a colour of the picture's own.
        FramePalette whole(picture, nothing, 32);
        const FrameBitmap all = whole.remap(picture, nothing, dither, keptIndex);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_NE(all.scanLine(y)[x], keptIndex) << x << "," << y;
        int reds = 0;
        for (size_t i = 0; i < all.colorTable().size(); ++i)
            reds += int(i) != keptIndex && all.colorTable()[i].r >= 200;
        EXPECT_GT(reds, 0);
    }
}

TEST(Quantizer, EmptyPictureGivesAnEmptyRaster)
{
    const FrameBitmap indexed = quantizePicture(FrameBitmap(0, 0, 24), 256, false);
    EXPECT_TRUE(indexed.empty());
}

TEST(Quantizer, RemappersOnOtherThreadsGiveTheQuantizersOwnPixels)
{
    Quantizer quantizer(255);
    for (int frame = 0; frame < 4; ++frame)
        quantizer.addPicture(busyPicture(frame));
    quantizer.makePalette();
    for (const bool dither : {true, false}) {
        std::vector<FrameBitmap> own, others(4);
        for (int frame = 0; frame < 4; ++frame)
            own.push_back(quantizer.remap(busyPicture(frame), dither));
        const std::unique_ptr<Remapper> first = quantizer.remapper(), second = quantizer.remapper();
        // In the reverse order, two at once: nothing carries over from one picture to the next.
        std::thread a([&] {
            for (int frame = 3; frame >= 0; frame -= 2)
                others[size_t(frame)] = first->remap(busyPicture(frame), dither);
        });
        std::thread b([&] {
            for (int frame = 2; frame >= 0; frame -= 2)
                others[size_t(frame)] = second->remap(busyPicture(frame), dither);
        });
        a.join();
        b.join();
        for (int frame = 0; frame < 4; ++frame)
            EXPECT_TRUE(own[size_t(frame)] == others[size_t(frame)]) << "frame " << frame << " dither " << dither;
    }
}

// Above four megapixels libimagequant takes another way (rows converted as
// they are needed), where it loses buffers of its own: the sanitizer build
// suppresses exactly those (cmake/LeakSuppressions.cpp); anything else left
// behind here would be ours.
TEST(Quantizer, PicturesAboveFourMegapixelsAreQuantizedAndRemapped)
{
    // Just above 4 megapixels, filled row by row (cheap in the sanitizer build).
    FrameBitmap large(2100, 2000, 24);
    std::vector<uint8_t> row(size_t(large.width()) * 3);
    for (int y = 0; y < large.height(); ++y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 7 + size_t(y) * 3 + (i % 3) * size_t(y) / 5);
        std::copy(row.begin(), row.end(), large.scanLine(y));
    }
    const FrameBitmap indexed = quantizePicture(large, 256, true);
    EXPECT_EQ(indexed.width(), 2100);
    EXPECT_EQ(indexed.height(), 2000);
    EXPECT_EQ(indexed.bitsPerPixel(), 8);
    EXPECT_LE(indexed.colorTable().size(), 256u);
    Quantizer shared(64);
    shared.addPicture(large);
    shared.makePalette();
    EXPECT_EQ(shared.remap(large, false).colorTable().size(), shared.palette().size());
}
