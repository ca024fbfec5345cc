// writeStill's per-format choices, checked in the files by ImageMagick, tiffinfo and exif.
#include <gtest/gtest.h>

#include <functional>

#include "app/core/StillWriter.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace fw {
namespace {

using test::quoted;
using test::runCommand;

// A horizontal grey ramp with a coloured band: many colours, and mid greys
// that dithering breaks into black and white.
FrameBitmap rampPicture()
{
    // Holds 128 colours: 64 greys in the upper 30 rows and 64 others in the band below. That is
    // too many for 16 colours but fits a palette of 256.
    FrameBitmap p(64, 40, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto v = uint8_t(x * 4);
            p.setPixel(x, y, y < 30 ? makeColor(v, v, v) : makeColor(v, uint8_t(255 - v), 90));
        }
    return p;
}

std::string identify(const std::string& path, const char* format)
{
    // The single quotes keep the shell away from the percent signs, so a format must not contain a
    // single quote itself. The [0] picks the first image in the file, which gives one answer per
    // call.
    return runCommand("identify -format '" + std::string(format) + "' " + quoted(path) + "[0]");
}

// One row of the table: choose edits a default StillOptions before the write, and identified is
// what ImageMagick must then report for the file.
struct Case {
    const char* name;
    StillFormat format;
    std::function<void(StillOptions&)> choose;
    const char* identified;  // "%m %w %h %z %r %C"
};

TEST(WriteStill, FormatChoicesReachTheFile)
{
    test::TempDir dir;
    const FrameBitmap picture = rampPicture();
    // An empty choose checks the defaults of a format. The depth (%z) is per channel, so a true
    // colour file reports 8, while palette files report 1, 4 or 8. %r ends with a slot for Matte,
    // which only the icon fills; elsewhere the empty slot leaves two spaces before the
    // compression.
    const Case cases[] = {
        {"bw.bmp", StillFormat::Bmp, [](StillOptions& o) { o.bmp = BmpColors::BlackWhite; },
         "BMP3 64 40 1 PseudoClass Gray  None"},
        {"bwd.bmp", StillFormat::Bmp, [](StillOptions& o) { o.bmp = BmpColors::BlackWhiteDithered; },
         "BMP3 64 40 1 PseudoClass Gray  None"},
        {"c16.bmp", StillFormat::Bmp, [](StillOptions& o) { o.bmp = BmpColors::Colors16; },
         "BMP3 64 40 4 PseudoClass sRGB  None"},
        {"c256.bmp", StillFormat::Bmp, [](StillOptions& o) { o.bmp = BmpColors::Colors256; },
         "BMP3 64 40 8 PseudoClass sRGB  None"},
        {"tc.bmp", StillFormat::Bmp, [](StillOptions&) {}, "BMP3 64 40 8 DirectClass sRGB  None"},
        {"mono.tga", StillFormat::Tga, [](StillOptions& o) { o.tga = StillColors::Monochrome; },
         "TGA 64 40 8 DirectClass Gray  None"},
        {"c256.tga", StillFormat::Tga,
         [](StillOptions& o) {
             o.tga = StillColors::Colors256;
             // Colour choice and compression are separate options: this case sets both, and tc.tga
             // below sets compression alone and keeps true colour.
             o.tgaCompression = true;
         },
         "TGA 64 40 8 PseudoClass sRGB  RLE"},
        {"tc.tga", StillFormat::Tga, [](StillOptions& o) { o.tgaCompression = true; },
         "TGA 64 40 8 DirectClass sRGB  RLE"},
        {"mono.tif", StillFormat::Tiff, [](StillOptions& o) { o.tiff = StillColors::Monochrome; },
         "TIFF 64 40 1 DirectClass Gray  None"},
        {"c256.tif", StillFormat::Tiff,
         [](StillOptions& o) {
             o.tiff = StillColors::Colors256;
             o.tiffCompression = TiffCompression::LZW;
         },
         "TIFF 64 40 8 PseudoClass sRGB  LZW"},
        {"tc.tif", StillFormat::Tiff, [](StillOptions& o) { o.tiffCompression = TiffCompression::JPEG; },
         "TIFF 64 40 8 DirectClass sRGB  JPEG"},
        {"zip.tif", StillFormat::Tiff, [](StillOptions& o) { o.tiffCompression = TiffCompression::Deflate; },
         "TIFF 64 40 8 DirectClass sRGB  Zip"},
        {"p.pcx", StillFormat::Pcx, [](StillOptions&) {}, "PCX 64 40 8 PseudoClass sRGB  Undefined"},
        {"p.png", StillFormat::Png, [](StillOptions&) {}, "PNG 64 40 8 PseudoClass sRGB  Zip"},
        {"s.gif", StillFormat::Gif, [](StillOptions&) {}, "GIF 64 40 8 PseudoClass sRGB  LZW"},
        {"i.ico", StillFormat::Ico, [](StillOptions& o) { o.iconSize = 16; }, "ICO 16 16 8 DirectClass sRGB Matte Undefined"},
    };
    // One writer serves all the cases, so nothing it keeps from one format may affect the next.
    StillWriter writer;
    for (const Case& c : cases) {
        // Fresh for each case, so that no choice carries over from the one before.
        StillOptions options;
        c.choose(options);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writer.writeStill(picture, path, c.format, options)) << c.name;
        EXPECT_EQ(identify(path, "%m %w %h %z %r %C"), c.identified) << c.name;
    }
}

TEST(WriteStill, BlackWhiteDitheringMixesWhereNearestDoesNot)
{
    test::TempDir dir;
    FrameBitmap grey(40, 20, 24);
    // 100 lies below the middle of 0 to 255, so the nearest of the two colours is black for every
    // pixel.
    grey.fill(makeColor(100, 100, 100));
    StillWriter writer;
    StillOptions options;
    options.bmp = BmpColors::BlackWhite;
    ASSERT_TRUE(writer.writeStill(grey, dir.file("n.bmp"), StillFormat::Bmp, options));
    options.bmp = BmpColors::BlackWhiteDithered;
    ASSERT_TRUE(writer.writeStill(grey, dir.file("d.bmp"), StillFormat::Bmp, options));
    // Mean brightness: all black without dithering, about 100/255 white with it.
    EXPECT_EQ(identify(dir.file("n.bmp"), "%[fx:int(mean*100)]"), "0");
    // If identify prints no number, stoi throws, which GoogleTest reports as a failure of this
    // test.
    const int dithered = std::stoi(identify(dir.file("d.bmp"), "%[fx:int(mean*100)]"));
    // 100 / 255 is 39 percent; the margin of 4 allows for the pattern not reaching that share
    // exactly on 40 x 20 pixels.
    EXPECT_GE(dithered, 35);
    EXPECT_LE(dithered, 43);
}

TEST(WriteStill, EveryJpegCarriesTheExifFieldsAndTheQuality)
{
    test::TempDir dir;
    StillWriter writer;
    StillOptions options;
    // Two qualities show that the option reaches the encoder, and that the Exif fields do not
    // depend on it.
    for (int quality : {80, 35}) {
        options.jpegQuality = quality;
        const std::string path = dir.file("f" + std::to_string(quality) + ".jpg");
        ASSERT_TRUE(writer.writeStill(rampPicture(), path, StillFormat::Jpeg, options));
        // ImageMagick estimates the quality from the quantisation tables in the file, so this
        // checks the encoding itself and not a stored label.
        EXPECT_EQ(identify(path, "%Q"), std::to_string(quality));
        // With -m, exif prints a tag, a tab and the value on each line. The newline in the
        // searches below makes each value match to its end.
        const std::string tags = runCommand("exif -m " + quoted(path));
        EXPECT_NE(tags.find("Manufacturer\tVek\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("Model\tZintra Digital Studio\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("Software\tFramewright\n"), std::string::npos) << tags;
    }
}

TEST(WriteStill, IconTransparencyOnlyWhenChecked)
{
    test::TempDir dir;
    FrameBitmap p(32, 32, 24);
    p.fill(makeColor(20, 200, 20));
    p.fillRect(0, 0, 8, 32, makeColor(255, 0, 255));
    StillWriter writer;
    StillOptions options;
    // Set for both passes, so the unchecked one proves that a key colour alone clears nothing.
    options.iconTransparentColor = makeColor(255, 0, 255);
    for (bool checked : {true, false}) {
        options.iconTransparent = checked;
        const std::string path = dir.file(checked ? "t.ico" : "o.ico");
        ASSERT_TRUE(writer.writeStill(p, path, StillFormat::Ico, options));
        // The key-coloured quarter is clear when checked, nothing otherwise.
        const std::string rgba = runCommand("convert " + quoted(path) + " -depth 8 rgba:-");
        // Four bytes for each pixel of a 32 x 32 icon, the size written when iconSize is left at
        // its default. The loop below relies on this layout.
        ASSERT_EQ(rgba.size(), 32u * 32 * 4);
        int clear = 0;
        // Starts at byte 3 and steps by 4 to visit only the alpha values; zero means fully clear.
        // The key strip is 8 columns by 32 rows, so 256 of the 1024 pixels are expected.
        for (size_t i = 3; i < rgba.size(); i += 4)
            clear += rgba[i] == 0;
        EXPECT_EQ(clear, checked ? 8 * 32 : 0);
    }
}

TEST(WriteStill, AnUnwritableNameIsAnErrorNotACrash)
{
    StillWriter writer;
    // The folder does not exist, so the file cannot be created. The failure has to come back in
    // the result, with the path in its message so the user can tell which file was meant.
    const WriteResult r = writer.writeStill(rampPicture(), "/nonexistent-folder/x.jpg", StillFormat::Jpeg, {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("/nonexistent-folder/x.jpg"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace fw
