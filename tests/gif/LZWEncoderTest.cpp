/*
 * Checks the LZW encoder at the level of bytes, codes and sub-blocks. The tests run pixels through
 * the encoder into a memory stream, then either compare the bytes with known ones, strip the
 * sub-block framing and read the codes back bit by bit, or compare with a plain reference encoder.
 * Inputs without repeated pairs make the code sequence predictable, so widths, clear codes and
 * block lengths can be worked out by hand. Random pictures use a fixed seed and so repeat from run
 * to run.
 */
#include "gif/GIFStream.h"
#include "gif/GIFTypes.h"
#include "gif/LZWEncoder.h"

#include "ReferenceLZW.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace fw::gif;

namespace {

std::vector<uint8_t> encode(int bits, int limit, const std::vector<uint8_t>& px, int w, int h)
{
    TMemoryStream s;
    EncodeImageData(s, bits, limit, px.data(), w, h);
    return s.Bytes();
}

// Checks the sub-block framing after the code size byte and returns the
// joined code stream.
std::vector<uint8_t> codeStream(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    // Position 0 holds the code size; from there each block is a length byte followed by that many
    // data bytes.
    size_t pos = 1;
    while (pos < bytes.size() && bytes[pos] != 0) {
        const size_t n = bytes[pos];
        EXPECT_LE(pos + 1 + n, bytes.size());
        out.insert(out.end(), bytes.begin() + pos + 1, bytes.begin() + pos + 1 + n);
        pos += 1 + n;
    }
    // Holds only if the walk stopped on a zero byte and that byte is the last one.
    EXPECT_EQ(pos + 1, bytes.size()) << "terminator must close the data";
    return out;
}

// Reads codes low bit first, as GIF packs them. In 0x4C 0x01 the first three bits give 4, the next
// three 1, and the last code takes two bits from the first byte and one from the second to make 5.
// Bits past the end read as 0.
struct BitReader {
    // A reference, so the joined stream must be kept in a variable that outlives the reader.
    const std::vector<uint8_t>& data;
    size_t bit = 0;
    unsigned read(int width)
    {
        unsigned v = 0;
        for (int i = 0; i < width; ++i, ++bit)
            if (bit / 8 < data.size() && (data[bit / 8] >> (bit % 8)) & 1)
                v |= 1u << i;
        return v;
    }
};

// A sequence of 8-bit values in which no two neighbours repeat an earlier
// pair, so the encoder never finds a string and writes one code per pixel.
std::vector<uint8_t> distinctPairs(size_t count)
{
    // Builds a de Bruijn sequence of order 2 over 256 symbols, in which an ordered pair occurs
    // only once. It begins 0, 0, 1, 0, 2, 0, 3.
    const int k = 256;
    std::vector<int> a(3, 0);
    std::vector<uint8_t> seq;
    std::function<void(int, int)> db = [&](int t, int p) {
        if (seq.size() >= count)
            return;
        if (t > 2) {
            // Only words whose length divides 2 belong in the sequence, so one or two values are
            // added at a time.
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j)
                    seq.push_back(uint8_t(a[size_t(j)]));
            return;
        }
        a[size_t(t)] = a[size_t(t - p)];
        db(t + 1, p);
        for (int j = a[size_t(t - p)] + 1; j < k; ++j) {
            a[size_t(t)] = j;
            db(t + 1, t);
        }
    };
    db(1, 1);
    // Adding a two-value word can overshoot the count by one; this cuts the extra value off.
    seq.resize(count);
    return seq;
}

}  // namespace

TEST(LZWEncoder, SmallFramesEncodeToKnownBytes)
{
    struct Case {
        const char* name;
        int bits, limit, w, h;
        std::vector<uint8_t> px, expected;
    };
    // Expected bytes are the code size, a block length, the packed codes and the zero terminator.
    // With no pixels there is no clear code either: 0x01 0x01 is 257, the end code for 8 bits,
    // padded to two bytes.
    const Case cases[] = {
        // codes 4, 0, 0, 5 of 3 bits
        {"2x1 of colour 0, two colours", 1, 2, 2, 1, {0, 0}, {0x02, 0x02, 0x04, 0x0A, 0x00}},
        // codes 4, 1, 5: 100 001 101 -> 0x4C 0x01
        {"one pixel", 1, 2, 1, 1, {1}, {0x02, 0x02, 0x4C, 0x01, 0x00}},
        // codes 8, 6, 9 of 4 bits
        {"one pixel, three bits", 3, 8, 1, 1, {6}, {0x03, 0x02, 0x68, 0x09, 0x00}},
        {"no pixels: end code only", 8, 256, 0, 0, {}, {0x08, 0x02, 0x01, 0x01, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode(c.bits, c.limit, c.px, c.w, c.h), c.expected) << c.name;
}

TEST(LZWEncoder, MinimumCodeSizeIsAtLeastTwo)
{
    struct Case { int bits, codeSize, clear; };
    // For 0 and 1 bits the size is raised to 2, so the clear code is 4 and the end code 5, each
    // read as 3 bits.
    for (const Case c : {Case{0, 2, 4}, Case{1, 2, 4}, Case{2, 2, 4}, Case{3, 3, 8}, Case{5, 5, 32}, Case{8, 8, 256}}) {
        // The colour limit is kept at 2 or more, so pixel 0 is valid even for 0 bits.
        const auto bytes = encode(c.bits, 1 << std::max(c.bits, 1), {0}, 1, 1);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], c.codeSize) << c.bits;
        const auto data = codeStream(bytes);
        BitReader r{data};
        EXPECT_EQ(r.read(c.codeSize + 1), unsigned(c.clear)) << c.bits;
        EXPECT_EQ(r.read(c.codeSize + 1), 0u);
        EXPECT_EQ(r.read(c.codeSize + 1), unsigned(c.clear + 1)) << "end code";
    }
}

// With one new string per pixel the code widths follow the table's fill:
// 9 bits until code 511 is assigned, then 10, 11 and 12; after code 4094 a
// 12-bit clear code and back to 9 bits.
TEST(LZWEncoder, CodeWidthGrowsToTwelveBitsThenClears)
{
    const auto px = distinctPairs(5000);
    const auto data = codeStream(encode(8, 256, px, 5000, 1));
    struct Run { int count, width; bool clear; };
    // The first code after a clear adds no string, and the second assigns 258. Code 511 is
    // therefore assigned by the 255th pixel code, which ends the 9-bit run; 512, 1024 and 2047
    // more codes reach 1023, 2047 and 4094. That uses 3838 pixels, and the 1162 left split into
    // 255, 512 and 395.
    const Run schedule[] = {
        {1, 9, true}, {255, 9, false}, {512, 10, false}, {1024, 11, false}, {2047, 12, false},
        {1, 12, true}, {255, 9, false}, {512, 10, false}, {395, 11, false},
    };
    BitReader r{data};
    // Counts pixels across the runs; clear codes do not advance it.
    size_t next = 0;
    for (const Run& run : schedule) {
        for (int i = 0; i < run.count; ++i) {
            const unsigned code = r.read(run.width);
            if (run.clear) {
                ASSERT_EQ(code, 256u) << "clear code at bit " << r.bit;
            } else {
                ASSERT_EQ(code, px[next]) << "code " << next << " of width " << run.width;
                ++next;
            }
        }
    }
    EXPECT_EQ(next, px.size());
    // The last run ended well before code 2047, so the end code is still 11 bits wide.
    EXPECT_EQ(r.read(11), 257u) << "end code";
    // Rounds the bits read up to whole bytes, as the last byte may be only partly filled.
    EXPECT_EQ((r.bit + 7) / 8, data.size()) << "nothing after the end code";
}

// Up to 224 distinct-pair pixels give 226 codes of 9 bits: 2034 bits fill
// exactly 255 bytes; one more pixel spills into a second block. 450 pixels
// give 257 codes of 9 bits and 196 of 10: 533 bytes.
TEST(LZWEncoder, CodeStreamIsCutIntoBlocksOf255Bytes)
{
    struct Case { int pixels; std::vector<int> blocks; };
    // One pixel takes three 9-bit codes with clear and end, 27 bits or 4 bytes. With 225 pixels
    // there are 227 codes, 2043 bits or 256 bytes, hence a second block of one.
    const Case cases[] = {{1, {4}}, {223, {254}}, {224, {255}}, {225, {255, 1}}, {450, {255, 255, 23}}};
    for (const Case& c : cases) {
        const auto bytes = encode(8, 256, distinctPairs(size_t(c.pixels)), c.pixels, 1);
        std::vector<int> blocks;
        size_t pos = 1;
        while (pos < bytes.size() && bytes[pos] != 0) {
            blocks.push_back(bytes[pos]);
            pos += 1 + bytes[pos];
        }
        EXPECT_EQ(blocks, c.blocks) << c.pixels << " pixels";
        EXPECT_EQ(pos + 1, bytes.size()) << "the terminator follows the last block directly";
    }
}

TEST(LZWEncoder, PixelAtTheColourLimitFails)
{
    struct Case { int limit; std::vector<uint8_t> px; };
    // The limit is exclusive: with 200, pixel 199 passes and 200 fails. The bad pixel comes first,
    // after valid ones, or last, so checking only the start of the data would not do.
    for (const Case& c : {Case{2, {2}}, Case{2, {0, 1, 0, 2}}, Case{200, {199, 200}}, Case{1, {0, 0, 1}}}) {
        try {
            encode(8, c.limit, c.px, int(c.px.size()), 1);
            ADD_FAILURE() << "limit " << c.limit << " accepted";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Color not in color table");
        }
    }
    EXPECT_NO_THROW(encode(8, 256, {255, 255}, 2, 1));
}

// The fast encoder against the plain one, on pictures with long runs, short
// strings, no repeats and many table resets, at several code sizes.
TEST(LZWEncoder, BytesEqualThePlainAlgorithm)
{
    // The picture functions share this generator, so adding or reordering cases changes the pixels
    // of those that follow.
    std::mt19937 rng(11);
    struct Case {
        const char* name;
        int bits;
        std::function<uint8_t(size_t)> pixel;
        size_t count;
    };
    // The gradient stays within a byte: at most 199 across, 39 down and 6 of noise, 244 in all.
    const Case cases[] = {
        {"gradient plus noise", 8, [&](size_t i) { return uint8_t((i % 640) * 200 / 640 + (i / 640) / 9 + rng() % 7); },
         640 * 360},
        {"zeros", 8, [](size_t) { return uint8_t(0); }, 640 * 360},
        {"uniform random", 8, [&](size_t) { return uint8_t(rng()); }, 640 * 360},
        {"distinct pairs", 8, [](size_t) { return uint8_t(0); }, 0},
        {"two colours", 1, [&](size_t) { return uint8_t(rng() % 7 == 0); }, 100000},
        {"four colours in runs", 2, [&](size_t i) { return uint8_t((i / 13 + rng() % 2) % 4); }, 54321},
        {"sixteen colours", 4, [&](size_t) { return uint8_t(rng() % 16); }, 77777},
        {"one pixel", 8, [](size_t) { return uint8_t(200); }, 1},
        {"short noise", 5, [&](size_t) { return uint8_t(rng() % 32); }, 300},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> px;
        // A count of 0 marks the case that takes its pixels from distinctPairs; its pixel function
        // is never called.
        if (c.count == 0) {
            px = distinctPairs(20000);
        } else {
            for (size_t i = 0; i < c.count; ++i)
                px.push_back(c.pixel(i));
        }
        // The pixels go in as a single row, since LZW coding runs straight across row ends.
        const auto ours = encode(c.bits, 1 << c.bits, px, int(px.size()), 1);
        const auto plain = fw::gif::test::ReferenceLZW().Encode(c.bits, px);
        ASSERT_EQ(ours.size(), plain.size()) << c.name;
        EXPECT_TRUE(ours == plain) << c.name;
    }
}
