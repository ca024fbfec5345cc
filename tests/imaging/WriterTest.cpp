// Every writer's file read back by independent readers: ImageMagick, libtiff's
// tiffinfo, libexif's exif tool and OpenJPEG's decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/StillImage.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace fw {
namespace {

using test::decodedBytes;
using test::identify;
using test::runCommand;

// The picture in black and white by the engine's rule (weighted sum above 32512 is white).
FrameBitmap blackWhiteOf(const FrameBitmap& p)
{
    FrameBitmap out(p.width(), p.height(), 24);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Color c = p.colorAt(x, y);
            // The weights add up to 256, so the sum is the grey value times 256, and 32512 is 127
            // x 256. Grey 127 gives exactly 32512 and stays black, while grey 128 gives 32768 and
            // turns white. Pure red gives 77 x 255 = 19635, black; pure green gives 150 x 255 =
            // 38250, white.
            const bool white = 77 * colorR(c) + 150 * colorG(c) + 29 * colorB(c) > 32512;
            out.setPixel(x, y, white ? makeColor(255, 255, 255) : 0);
        }
    return out;
}

// Raw rgb24 output has no header and no row padding, so it can be compared byte for byte with
// test::rgbBytes: 37 x 23 x 3 = 2553 bytes for the default picture. No exit status is checked
// here; a failed decode shows up as a mismatch in the caller.
std::vector<uint8_t> decodedByFFmpeg(const std::string& path)
{
    const std::string out = runCommand("ffmpeg -v error -i " + test::quoted(path) + " -f rawvideo -pix_fmt rgb24 -");
    return {out.begin(), out.end()};
}

// A depth of 24 becomes three samples of 8 bits; 8, 4 or 1 becomes one sample of that many bits.
// The other settings keep their defaults, so a test sets the compression on the returned value.
WriterSettings depthSettings(int depth)
{
    WriterSettings s;
    s.samplesPerPixel = depth == 24 ? 3 : 1;
    s.bitsPerSample = depth == 24 ? 8 : depth;
    return s;
}

// ImageMagick reads a 1-bit PCX with 0 as white, ignoring the file's
// two-colour table (black, white) that FFmpeg's decoder follows.
enum class Pixels { Exact, BlackWhite, BlackWhiteByFFmpeg };

struct LosslessCase {
    const char* name;       // file name: the extension picks the format
    int depth;              // asked of the writer
    bool tgaRle;
    TiffCompression tiff;
    const char* identified;  // identify: format, class, depth, compression
    Pixels pixels;
};

class LosslessWriters : public ::testing::TestWithParam<LosslessCase> {};

// Two checks on one file: the identify line shows how the pixels are stored, the decoded bytes
// show what they are. Neither is enough alone, since a picture stored at 24 bits instead of 8
// would still decode to the same colours.
TEST_P(LosslessWriters, ReadBackGivesTheStoredLayoutAndThePixels)
{
    const LosslessCase& c = GetParam();
    test::TempDir dir;
    // At 37 pixels wide, a 4-bit row takes 18.5 bytes and a 1-bit row 4 bytes and 5 bits, so the
    // padding at row ends is exercised. Six colours fit the 16 entries of a 4-bit table, which is
    // why the 4-bit case can expect exact pixels.
    const FrameBitmap picture = test::sixColourPicture();
    WriterSettings s = depthSettings(c.depth);
    s.tgaCompression = c.tgaRle;
    s.tiffCompression = c.tiff;
    const std::string path = dir.file(c.name);

    ASSERT_TRUE(writeStillImage(picture, path, s)) << c.name;
    // No space stands between %r and %z because ImageMagick ends %r with a space of its own.
    EXPECT_EQ(identify(path, "%m %w %h %r%z %C"), c.identified) << c.name;
    const FrameBitmap expected = c.pixels == Pixels::Exact ? picture : blackWhiteOf(picture);
    const std::vector<uint8_t> decoded = c.pixels == Pixels::BlackWhiteByFFmpeg
        ? decodedByFFmpeg(path)
        : decodedBytes(path);
    EXPECT_EQ(decoded, test::rgbBytes(expected)) << c.name;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// LosslessCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const LosslessCase& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessWriters,
    ::testing::Values(
        LosslessCase{"t24.bmp", 24, false, {}, "BMP3 37 23 DirectClass sRGB 8 None", Pixels::Exact},
        LosslessCase{"t8.bmp", 8, false, {}, "BMP3 37 23 PseudoClass sRGB 8 None", Pixels::Exact},
        LosslessCase{"t4.bmp", 4, false, {}, "BMP3 37 23 PseudoClass sRGB 4 None", Pixels::Exact},
        LosslessCase{"t1.bmp", 1, false, {}, "BMP3 37 23 PseudoClass Gray 1 None", Pixels::BlackWhite},
        LosslessCase{"t24.tga", 24, false, {}, "TGA 37 23 DirectClass sRGB 8 None", Pixels::Exact},
        LosslessCase{"t24rle.tga", 24, true, {}, "TGA 37 23 DirectClass sRGB 8 RLE", Pixels::Exact},
        LosslessCase{"t8.tga", 8, false, {}, "TGA 37 23 PseudoClass sRGB 8 None", Pixels::Exact},
        LosslessCase{"t8rle.tga", 8, true, {}, "TGA 37 23 PseudoClass sRGB 8 RLE", Pixels::Exact},
        LosslessCase{"t1rle.tga", 1, true, {}, "TGA 37 23 DirectClass Gray 8 RLE", Pixels::BlackWhite},
        LosslessCase{"t24.tif", 24, false, TiffCompression::None, "TIFF 37 23 DirectClass sRGB 8 None",
                     Pixels::Exact},
        LosslessCase{"t24lzw.tif", 24, false, TiffCompression::LZW, "TIFF 37 23 DirectClass sRGB 8 LZW",
                     Pixels::Exact},
        LosslessCase{"t24zip.tiff", 24, false, TiffCompression::Deflate, "TIFF 37 23 DirectClass sRGB 8 Zip",
                     Pixels::Exact},
        LosslessCase{"t8.tif", 8, false, TiffCompression::Deflate, "TIFF 37 23 PseudoClass sRGB 8 Zip",
                     Pixels::Exact},
        LosslessCase{"t1.tif", 1, false, TiffCompression::None, "TIFF 37 23 DirectClass Gray 1 None",
                     Pixels::BlackWhite},
        LosslessCase{"t8.pcx", 8, false, {}, "PCX 37 23 PseudoClass sRGB 8 Undefined", Pixels::Exact},
        LosslessCase{"t24.pcx", 24, false, {}, "PCX 37 23 DirectClass sRGB 8 Undefined", Pixels::Exact},
        LosslessCase{"t1.pcx", 1, false, {}, "PCX 37 23 PseudoClass Gray 1 Undefined", Pixels::BlackWhiteByFFmpeg},
        LosslessCase{"t8.dcx", 8, false, {}, "DCX 37 23 PseudoClass sRGB 8 Undefined", Pixels::Exact},
        LosslessCase{"t8.png", 8, false, {}, "PNG 37 23 PseudoClass sRGB 8 Zip", Pixels::Exact},
        LosslessCase{"t24.png", 24, false, {}, "PNG 37 23 DirectClass sRGB 8 Zip", Pixels::Exact},
        LosslessCase{"t.ppm", 24, false, {}, "PPM 37 23 DirectClass sRGB 8 Undefined", Pixels::Exact},
        LosslessCase{"t.pxm", 24, false, {}, "PPM 37 23 DirectClass sRGB 8 Undefined", Pixels::Exact},
        LosslessCase{"t.pbm", 24, false, {}, "PBM 37 23 DirectClass Gray 1 Undefined", Pixels::BlackWhite},
        LosslessCase{"t.jp2", 24, false, {}, "JP2 37 23 DirectClass sRGB 8 JPEG2000", Pixels::Exact},
        LosslessCase{"t.J2K", 24, false, {}, "J2K 37 23 DirectClass sRGB 8 JPEG2000", Pixels::Exact},
        LosslessCase{"t.gif", 24, false, {}, "GIF 37 23 PseudoClass sRGB 8 LZW", Pixels::Exact},
        LosslessCase{"t1.gif", 1, false, {}, "GIF 37 23 PseudoClass Gray 8 LZW", Pixels::BlackWhite}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so t24.bmp
        // becomes t24_bmp. Two file names that differ only in punctuation would collide. The cast
        // is needed because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// A table padded to 256 entries would decode to the same pixels, so the pixel comparisons above
// cannot notice it; the entry count has to be asked for separately.
TEST(ImageWriter, IndexedFilesCarryOnlyThePaletteTheyNeed)
{
    // Six colours: 6 table entries in every palette format, 2 for black and white.
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture();
    const struct {
        const char* name;
        int depth;
        const char* entries;
    } cases[] = {{"p.bmp", 8, "6"}, {"p4.bmp", 4, "6"}, {"p1.bmp", 1, "2"}, {"p.png", 8, "6"}, {"p.tga", 8, "6"}};
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writeStillImage(picture, path, depthSettings(c.depth)));
        // The line break after the number makes the match whole: without it, a search for 2
        // entries would also accept 256.
        EXPECT_NE(runCommand("identify -verbose " + test::quoted(path)).find(std::string("Colormap entries: ") +
                                                                               c.entries + "\n"),
                  std::string::npos)
            << c.name;
    }
}

TEST(ImageWriter, OneBitFilesAreStoredWithOneBit)
{
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture();
    const std::string tif = dir.file("mono.tif"), bmp = dir.file("mono.bmp");
    ASSERT_TRUE(writeStillImage(picture, tif, depthSettings(1)));
    ASSERT_TRUE(writeStillImage(picture, bmp, depthSettings(1)));

    const std::string info = runCommand("tiffinfo " + test::quoted(tif));
    EXPECT_NE(info.find("Bits/Sample: 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 1"), std::string::npos) << info;
    // A 1-bit bitmap of 37 x 23 holds 8-byte rows: 62 bytes of headers and table + 184.
    EXPECT_EQ(std::filesystem::file_size(bmp), 62u + 8 * 23);
    EXPECT_EQ(identify(bmp, "%z %[type]"), "1 Bilevel");
}

TEST(ImageWriter, TiffCompressionsAsLibtiffReadsThem)
{
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture(64, 48);
    const struct {
        TiffCompression compression;
        int depth;
        const char* scheme;
    } cases[] = {
        {TiffCompression::None, 24, "None"},
        {TiffCompression::LZW, 24, "LZW"},
        {TiffCompression::JPEG, 24, "JPEG"},
        {TiffCompression::Deflate, 24, "AdobeDeflate"},
        // JPEG holds no indexed pixels: those keep their depth and use LZW.
        {TiffCompression::JPEG, 8, "LZW"},
        {TiffCompression::JPEG, 1, "LZW"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("c.tif");
        WriterSettings s = depthSettings(c.depth);
        s.tiffCompression = c.compression;
        ASSERT_TRUE(writeStillImage(picture, path, s));
        const std::string info = runCommand("tiffinfo " + test::quoted(path));
        EXPECT_NE(info.find(std::string("Compression Scheme: ") + c.scheme + "\n"), std::string::npos)
            << c.scheme << " at " << c.depth << " bits:\n" << info;
        // Bits are counted per sample: 24-bit colour reports 8, while indexed pictures report
        // their own depth, which shows that the change to LZW did not widen them.
        EXPECT_NE(info.find("Bits/Sample: " + std::to_string(c.depth == 24 ? 8 : c.depth)), std::string::npos);
    }
    // The JPEG inside the TIFF is close to a smooth picture (quality 90).
    FrameBitmap smooth(64, 48, 24);
    // No channel wraps around: x * 4 reaches 252, y * 5 reaches 235 and 128 + x - y stays between
    // 81 and 191. A wrap would put a hard edge into the gradient, where JPEG errors are largest.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            smooth.setPixel(x, y, makeColor(uint8_t(x * 4), uint8_t(y * 5), uint8_t(128 + x - y)));
    WriterSettings s = depthSettings(24);
    s.tiffCompression = TiffCompression::JPEG;
    const std::string path = dir.file("j.tif");
    ASSERT_TRUE(writeStillImage(smooth, path, s));
    const std::vector<uint8_t> back = decodedBytes(path), want = test::rgbBytes(smooth);
    // The loop indexes both buffers by the length of back, so a size mismatch must stop the test
    // here. It also rules out a division by zero below, as 64 x 48 x 3 = 9216 bytes are expected.
    ASSERT_EQ(back.size(), want.size());
    double error = 0;
    for (size_t i = 0; i < back.size(); ++i)
        error += std::abs(int(back[i]) - int(want[i]));
    EXPECT_LT(error / double(back.size()), 3.0);
}

TEST(ImageWriter, JpegCarriesQualityAndExifFields)
{
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture(64, 48);
    WriterSettings s;
    s.jpegQuality = 55;
    s.writeExif = true;
    s.exifMake = "Vek";
    s.exifModel = "Zintra Digital Studio";
    s.exifSoftware = "Framewright";
    const std::string path = dir.file("e.jpg");
    ASSERT_TRUE(writeStillImage(picture, path, s));
    // A JPEG file stores no quality number; ImageMagick estimates %Q from the quantisation tables,
    // so this shows that the setting reached the encoder.
    EXPECT_EQ(identify(path, "%m %w %h %Q"), "JPEG 64 48 55");
    const std::string tags = runCommand("exif -m " + test::quoted(path));
    EXPECT_NE(tags.find("Manufacturer\tVek\n"), std::string::npos) << tags;
    EXPECT_NE(tags.find("Model\tZintra Digital Studio\n"), std::string::npos) << tags;
    EXPECT_NE(tags.find("Software\tFramewright\n"), std::string::npos) << tags;

    // The three text fields stay filled in, so the empty listing below shows that writeExif alone
    // decides whether the tags are written.
    s.writeExif = false;
    s.jpegQuality = 100;
    ASSERT_TRUE(writeStillImage(picture, path, s));
    EXPECT_EQ(identify(path, "%Q"), "100");
    EXPECT_EQ(runCommand("exif -m " + test::quoted(path)), "");
}

TEST(ImageWriter, Jpeg2000DecodesExactlyWithOpenJpeg)
{
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture();
    for (const char* name : {"o.jp2", "o.j2k"}) {
        const std::string path = dir.file(name), decoded = dir.file("decoded.ppm");
        ASSERT_TRUE(writeStillImage(picture, path, WriterSettings{}));
        runCommand("opj_decompress -i " + test::quoted(path) + " -o " + test::quoted(decoded));
        // The decoder's exit status is not looked at; its output file stands in for it. That works
        // only because decoded.ppm is removed at the end of each round, or the first round's file
        // would satisfy the second.
        ASSERT_TRUE(std::filesystem::exists(decoded)) << name;
        EXPECT_EQ(decodedBytes(decoded), test::rgbBytes(picture)) << name;
        std::filesystem::remove(decoded);
    }
}

TEST(ImageWriter, GreyMapHoldsTheWeightedGrey)
{
    test::TempDir dir;
    FrameBitmap p(2, 1, 24);
    p.setPixel(0, 0, makeColor(200, 100, 50));
    // White must stay 255: the weights total 256, and (256 x 255) >> 8 = 255.
    p.setPixel(1, 0, makeColor(255, 255, 255));
    const std::string path = dir.file("g.pgm");
    ASSERT_TRUE(writeStillImage(p, path, WriterSettings{}));
    EXPECT_EQ(identify(path, "%m %r"), "PGM DirectClass Gray ");
    // (77 x 200 + 150 x 100 + 29 x 50) >> 8 = 124.
    EXPECT_EQ(decodedBytes(path, "gray"), (std::vector<uint8_t>{124, 255}));
}

TEST(ImageWriter, PicturesOfAnyDepthAreAccepted)
{
    // The effects and the engine hand over 32-bit and indexed pictures too.
    test::TempDir dir;
    const FrameBitmap picture = test::sixColourPicture();
    FrameBitmap indexed(picture.width(), picture.height(), 8);
    // Starting from an empty table makes the indexes follow first appearance: the first pixel's
    // colour gets 0, the next new colour 1, and so on.
    indexed.colorTable().clear();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Color c = picture.colorAt(x, y);
            const Rgb rgb{colorR(c), colorG(c), colorB(c)};
            auto& table = indexed.colorTable();
            auto at = std::find(table.begin(), table.end(), rgb);
            if (at == table.end())
                at = table.insert(table.end(), rgb);
            // An indexed picture takes the table index here, not a colour. The iterator comes from
            // find or from insert's result, so it is valid even when the table has just grown.
            indexed.setPixel(x, y, uint32_t(at - table.begin()));
        }
    for (const FrameBitmap& p : {picture.converted(32), indexed})
        for (const char* name : {"a.bmp", "a.png", "a.tif", "a.ppm", "a.jp2"}) {
            const std::string path = dir.file(name);
            ASSERT_TRUE(writeStillImage(p, path, depthSettings(24))) << name;
            EXPECT_EQ(decodedBytes(path), test::rgbBytes(picture)) << name << " from " << p.bitsPerPixel();
        }
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Long runs (past the 63 and 128 limits of the packets) next to stretches
// where no two neighbours agree, and one-pixel runs at row ends.
FrameBitmap packetPicture(bool fewColours)
{
    const FrameBitmap palette = test::sixColourPicture(30, 4);
    FrameBitmap p(301, 4, 24);
    // A fixed seed and unsigned wrap-around give the same noise in every run, so a failure can be
    // repeated.
    uint32_t seed = 7;
    for (int x = 0; x < 301; ++x) {
        seed = seed * 1103515245u + 12345u;
        // Row 0 is a single run of 301 pixels: 128 + 128 + 45 in TGA packets, 4 x 63 + 49 in PCX
        // ones.
        p.setPixel(x, 0, makeColor(200, 100, 50));
        // With few colours the whole picture holds at most 30 + 3 = 33, so an 8-bit table has room
        // for them all and the round trip can be exact. Otherwise green is uint8_t(x), which
        // differs between any two neighbours, so no two adjacent pixels in this row are equal.
        p.setPixel(x, 1, fewColours ? palette.colorAt(int(seed >> 16) % 30, 0)
                                    : makeColor(uint8_t(seed >> 24), uint8_t(x), uint8_t(seed >> 16)));
        p.setPixel(x, 2, palette.colorAt((x / 2) % 30, 0));
        // Row 3 is 300 white pixels and one blue: the long run stops one pixel before the row
        // does, which leaves a run of one to be closed at the row's end.
        p.setPixel(x, 3, x == 300 ? makeColor(0, 0, 255) : makeColor(255, 255, 255));
    }
    return p;
}

TEST(ImageWriter, RunLengthPacketsSurviveLongRunsAndNoise)
{
    test::TempDir dir;
    const struct {
        const char* name;
        int depth;
    } cases[] = {{"r24.tga", 24}, {"r8.tga", 8}, {"r24.pcx", 24}, {"r8.pcx", 8}, {"r8.dcx", 8}};
    for (const auto& c : cases) {
        const FrameBitmap picture = packetPicture(c.depth == 8);
        WriterSettings s = depthSettings(c.depth);
        s.tgaCompression = true;
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writeStillImage(picture, path, s)) << c.name;
        EXPECT_EQ(decodedBytes(path), test::rgbBytes(picture)) << c.name;
    }
}

}  // namespace
}  // namespace fw
