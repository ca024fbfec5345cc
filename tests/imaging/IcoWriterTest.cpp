/*
 * Writes icons with writeImage and checks them from two sides: the raw bytes of the directory
 * entry, and what ImageMagick reports or decodes. The first test covers size and bit count, the
 * second which pixels turn transparent. Both run through 4, 8 and 32 bits and overwrite the same
 * file in each round.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/imaging/ImageWriter.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace fw {
namespace {

// None of the six colours of the test picture, so only the block painted with it can match.
const Color kKey = makeColor(255, 0, 255);

// A picture with a key-coloured block at its top-left quarter.
FrameBitmap keyedPicture(int width, int height)
{
    FrameBitmap p = test::sixColourPicture(width, height);
    p.fillRect(0, 0, width / 2, height / 2, kKey);
    return p;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(IcoWriter, SizeAndBitCountAsChosen)
{
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture(80, 60);
    for (int size : {16, 32, 64})
        for (int bits : {4, 8, 32}) {
            WriterSettings s;
            s.iconSize = size;
            s.iconBitCount = bits;
            const std::string path = dir.file("i.ico");
            ASSERT_TRUE(writeImage(picture, path, s));
            EXPECT_EQ(test::identify(path, "%m %w %h"), "ICO " + std::to_string(size) + " " + std::to_string(size));
            // The directory entry's colour count and bit count.
            const std::vector<uint8_t> b = fileBytes(path);
            // 22 bytes are the 6-byte file header and one 16-byte directory entry; past this check
            // the indexes below are in range.
            ASSERT_GT(b.size(), 22u);
            // The colour count is a single byte: 16 for 4 bits, and 0 for 8 bits, as 256 doesn't
            // fit, and for 32.
            EXPECT_EQ(b[8], bits == 4 ? 16 : 0);
            EXPECT_EQ(b[12] | (b[13] << 8), bits);
        }
}

TEST(IcoWriter, TransparentColourBecomesTransparentAndNothingElse)
{
    test::TempDir dir;
    // From 64 the 32 x 32 block shrinks by exactly two to 16 x 16, so its edge falls between icon
    // pixels and the same area is expected for both sizes.
    for (int sourceSize : {32, 64})  // as large as the icon, and scaled down to it
        for (int bits : {4, 8, 32})
            for (bool transparent : {false, true}) {
                WriterSettings s;
                s.iconSize = 32;
                s.iconBitCount = bits;
                if (transparent)
                    s.iconTransparentColor = kKey;
                const std::string path = dir.file("t.ico");
                ASSERT_TRUE(writeImage(keyedPicture(sourceSize, sourceSize), path, s));
                const std::vector<uint8_t> rgba = test::decodedBytes(path, "rgba");
                ASSERT_EQ(rgba.size(), 32u * 32 * 4);
                int clear = 0, misplaced = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        // Alpha is the fourth byte of a pixel: for x 16, y 0 it is byte 67.
                        const bool isClear = rgba[size_t(y * 32 + x) * 4 + 3] == 0;
                        clear += isClear;
                        // Counts errors both ways, an opaque pixel inside the block and a clear
                        // one outside; the total alone would miss a shifted block.
                        misplaced += isClear != (transparent && x < 16 && y < 16);
                    }
                const std::string label = std::to_string(bits) + " bits from " + std::to_string(sourceSize) +
                                          (transparent ? " with" : " without") + " the transparent colour";
                EXPECT_EQ(clear, transparent ? 16 * 16 : 0) << label;
                EXPECT_EQ(misplaced, 0) << label;
            }
}

}  // namespace
}  // namespace fw
