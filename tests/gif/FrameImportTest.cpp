/*
 * Follows rasters into a TGIFImage as frames and, in some tests, back out as a bitmap. The tests
 * cover colour reduction, the table and indices a frame receives, the progress reported on the
 * way, and what stays unchanged when an import is refused. Images take their reduction settings
 * from global defaults when constructed, so a test either sets its own on the image or relies on
 * those defaults being in place.
 */
#include "GifReader.h"
#include "GifTestSupport.h"
#include "TestRasters.h"

#include <gtest/gtest.h>

using namespace fw::gif;
using namespace fw::gif::test;
using fw::FrameBitmap;
using fw::Rgb;

TEST(FrameImport, WebCubeFrameGetsTheCubeAndBlackFillers)
{
    TGIFImage image;
    image.ReductionMethod = rdWebCube216;
    const FrameBitmap source = Gradient(37, 23);
    EXPECT_EQ(image.AddFrame(source), 0);
    EXPECT_EQ(image.AddFrame(source), 1);
    // The components 0x33, 0x66 and 0x99 are 1, 2 and 3 times 51, so this colour is exactly a cube
    // entry: 36 + 12 + 3 = 51, the index expected for every pixel below.
    EXPECT_EQ(image.AddFrame(Flat(37, 23, 0x336699)), 2);
    const TGIFSubImage& f = image.Frames[0];
    ASSERT_EQ(f.LocalColorMap.ColorCount(), 256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                EXPECT_EQ(f.LocalColorMap[36 * r + 6 * g + b], (Rgb{uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)}));
    for (int i = 216; i < 256; ++i)
        EXPECT_EQ(f.LocalColorMap[i], (Rgb{0, 0, 0}));
    // The fillers have the same colour as entry 0, so black pixels could match either. They must
    // use the cube's own entry.
    for (uint8_t p : f.PixelData)
        EXPECT_LT(p, 216);
    EXPECT_EQ(f.Width(), 37);
    EXPECT_EQ(image.ScreenHeader.ScreenWidth, 37);
    EXPECT_EQ(image.ScreenHeader.ScreenHeight, 23);
    EXPECT_EQ(image.Frames[2].PixelData, std::vector<uint8_t>(37 * 23, 36 * 1 + 6 * 2 + 3));
}

TEST(FrameImport, ReportsConvertingEveryThirtyTwoRows)
{
    struct Case { int height; std::vector<int> percents; };
    // The first 0 is the start report and the second comes from row 0. With 100 rows, rows 32, 64
    // and 96 then give 32, 64 and 96, and the end gives 100. With 64 rows only row 32 lies
    // between, at 50; a single row has none.
    for (const Case& c : {Case{100, {0, 0, 32, 64, 96, 100}}, Case{1, {0, 0, 100}}, Case{64, {0, 0, 50, 100}}}) {
        TGIFImage image;
        ProgressLog log;
        log.Attach(image);
        image.AddFrame(Gradient(3, c.height));
        EXPECT_EQ(log.Percents(), c.percents) << c.height << " rows";
        EXPECT_EQ(log.entries.front().stage, psStarting);
        EXPECT_EQ(log.entries.back().stage, psEnding);
        for (const auto& e : log.entries) {
            EXPECT_EQ(e.msg, "Converting...");
            EXPECT_EQ(e.sender, &image.Frames[0]);
        }
    }
}

TEST(FrameImport, EmptyRasterGivesAnEmptyFrameThatStillCounts)
{
    TGIFImage image;
    image.AddFrame(Gradient(4, 4));
    EXPECT_EQ(image.AddFrame(FrameBitmap()), 1);
    TGIFSubImage& empty = image.Frames[1];
    EXPECT_TRUE(empty.Empty());
    // Gives the empty frame something to write, so the saved file holds a control block with no
    // image after it and still has to decode.
    AddControl(empty, 5);
    const DecodedGif gif = DecodeWithGiflib(Save(image));
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.frames.size(), 1u) << "the empty frame writes no image";
}

// Indexed rasters are taken as they are: their table and their indices.
TEST(FrameImport, IndexedRastersKeepTableAndIndices)
{
    // A row of 13 pixels does not fill whole bytes at 1 or 4 bits, so the import has to unpack to
    // one index per byte without taking in the spare bits.
    for (int bpp : {1, 4, 8}) {
        FrameBitmap source(13, 5, bpp);
        const int n = 1 << bpp;
        // The second component wraps at 8 bits (3 * 255 becomes 253), but the first is the index
        // itself, so all entries stay distinct.
        for (int i = 0; i < n; ++i)
            source.colorTable()[size_t(i)] = {uint8_t(i), uint8_t(3 * i), 200};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                source.setPixel(x, y, uint32_t((x * 7 + y) % n));
        TGIFImage image;
        image.AddFrame(source);
        const TGIFSubImage& f = image.Frames[0];
        ASSERT_EQ(f.LocalColorMap.ColorCount(), n) << bpp;
        EXPECT_EQ(f.LocalColorMap[n - 1], source.colorTable()[size_t(n - 1)]);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(f.PixelData[size_t(y) * 13 + x], source.pixel(x, y)) << bpp << " bits at " << x << "," << y;
        // The raster is kept beside the indices, equal to the source in depth, table and pixels.
        ASSERT_TRUE(f.CachedBitmap);
        EXPECT_EQ(*f.CachedBitmap, source);
    }
}

// Without reduction every distinct colour needs a table entry; the 257th
// fails the import and leaves the frame list as it was.
TEST(FrameImport, TrueColourWithoutReductionOverflowsAt257Colours)
{
    struct Case { int colours; bool fits; };
    for (const Case c : {Case{256, true}, Case{257, false}}) {
        TGIFImage image;
        image.ReductionMethod = rdNone;
        ProgressLog log;
        log.Attach(image);
        // The raster is as wide as the number of colours, so the checks below read its second row
        // at index colours + x.
        const FrameBitmap source = ColourBlocks(c.colours, 2, 0, c.colours);
        if (c.fits) {
            image.AddFrame(source);
            const TGIFSubImage& f = image.Frames[0];
            EXPECT_EQ(f.LocalColorMap.ColorCount(), 256);
            for (int x = 0; x < c.colours; ++x) {
                const fw::Color col = source.colorAt(x, 1);
                EXPECT_EQ(f.LocalColorMap[f.PixelData[size_t(c.colours + x)]],
                          (Rgb{fw::colorR(col), fw::colorG(col), fw::colorB(col)}));
            }
        } else {
            EXPECT_THROW(image.AddFrame(source), GIFException);
            EXPECT_EQ(image.Frames.Count(), 0);
            EXPECT_EQ(log.entries.back().stage, psEnding);
            // A failed import still sends its end report, but at 0 per cent, where a finished one
            // ends at 100.
            EXPECT_EQ(log.entries.back().percent, 0);
        }
    }
}

TEST(FrameImport, MonochromeConversionRoundTripsThroughTheImage)
{
    FrameBitmap source = Gradient(10, 10);
    // Fixes one white and one black pixel at known places, so the indices 1 and 0 can be checked
    // at the end whatever the rest of the gradient turns into.
    source.setPixel(0, 0, 0xFFFFFF);
    source.setPixel(1, 0, 0x000000);
    TGIFImage image;
    image.ReductionMethod = rdMonochrome;
    image.Assign(&source);
    image.Assign(&source);
    EXPECT_EQ(image.Frames.Count(), 1) << "assigning replaces the frames";
    FrameBitmap out;
    image.AssignTo(out);
    // Two colours still come out as an 8-bit bitmap with a full table of 256, the unused entries
    // black.
    ASSERT_EQ(out.bitsPerPixel(), 8);
    EXPECT_EQ(out.width(), 10);
    EXPECT_EQ(out.height(), 10);
    ASSERT_EQ(out.colorTable().size(), 256u);
    EXPECT_EQ(out.colorTable()[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(out.colorTable()[1], (Rgb{255, 255, 255}));
    for (size_t i = 2; i < 256; ++i)
        EXPECT_EQ(out.colorTable()[i], (Rgb{0, 0, 0}));
    EXPECT_EQ(out.pixel(0, 0), 1u);
    EXPECT_EQ(out.pixel(1, 0), 0u);
    // Assigning nothing clears both the frames and the screen size. Copying out afterwards must
    // empty a bitmap that still holds the earlier picture.
    image.Assign(nullptr);
    EXPECT_EQ(image.Frames.Count(), 0);
    EXPECT_EQ(image.ScreenHeader.ScreenWidth, 0);
    image.AssignTo(out);
    EXPECT_TRUE(out.empty());
}

TEST(FrameImport, NewImagesTakeTheEngineDefaults)
{
    TGIFImage before;
    EXPECT_EQ(before.ReductionMethod, rdWebCube216);
    EXPECT_EQ(before.QuantizeBits, 8);
    EXPECT_EQ(before.DitherKind, dkNearest);
    EXPECT_EQ(before.EncoderKind, ekLZW);
    // The defaults are globals read when an image is constructed. They are put back straight after
    // `after` is made and before any check, so a failure here cannot leave later tests with
    // changed settings.
    DefaultReductionMethod = rdOctree;
    DefaultQuantizeBits = 4;
    DefaultDitherKind = dkStucki;
    TGIFImage after;
    DefaultReductionMethod = rdWebCube216;
    DefaultQuantizeBits = 8;
    DefaultDitherKind = dkNearest;
    EXPECT_EQ(after.ReductionMethod, rdOctree);
    EXPECT_EQ(after.QuantizeBits, 4);
    EXPECT_EQ(after.DitherKind, dkStucki);
    EXPECT_EQ(before.ReductionMethod, rdWebCube216) << "existing images keep theirs";
    after.AddFrame(Noise(20, 20, 1));
    int used = 0;
    bool seen[256] = {};
    for (uint8_t p : after.Frames[0].PixelData) {
        // Adds 1 the first time an index turns up, so `used` ends as the number of distinct
        // indices.
        used += !seen[p];
        seen[p] = true;
    }
    EXPECT_LE(used, 16) << "octree of 2^4 colours";
}

// Sizes are 16-bit fields in the file: a wider raster is refused, not wrapped.
TEST(FrameImport, RasterBeyondTheFileLimitsIsRefused)
{
    TGIFImage image;
    image.AddFrame(Gradient(4, 4));
    // One raster is too wide and the other too high by a single row, 65536 against the largest
    // 16-bit value of 65535. That largest value is accepted further down and grows the screen with
    // it.
    for (const FrameBitmap& huge : {FrameBitmap(70000, 1, 24), FrameBitmap(1, 65536, 8)}) {
        try {
            image.AddFrame(huge);
            ADD_FAILURE() << huge.width() << "x" << huge.height() << " accepted";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Image dimensions exceed GIF limits");
        }
    }
    // Only the frame added first remains; neither refusal left a partial one behind.
    EXPECT_EQ(image.Frames.Count(), 1);
    EXPECT_NO_THROW(image.AddFrame(FrameBitmap(65535, 1, 8)));
    EXPECT_EQ(image.ScreenHeader.ScreenWidth, 65535);
}

TEST(FrameImport, MadeFramesAreAppendedAsTheyAre)
{
    TGIFImage image;
    TGIFImage other;
    // Built for `other` on purpose, so that adding it has to change its owner.
    auto frame = std::make_unique<TGIFSubImage>(other);
    frame->SetWidth(3);
    frame->SetHeight(2);
    frame->LocalColorMap.AppendColor({1, 2, 3});
    // Ownership moves into the image with the next call. The plain pointer is kept to show that
    // the very same object was stored, not a copy.
    TGIFSubImage* raw = frame.get();
    EXPECT_EQ(image.AddFrame(std::move(frame)), 0);
    EXPECT_EQ(&image.Frames[0], raw);
    EXPECT_EQ(&raw->Image(), &image) << "the frame now belongs to this image";
    try {
        image.AddFrame(std::unique_ptr<TGIFSubImage>());
        ADD_FAILURE() << "no frame accepted";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Object type not supported for operation");
    }
    EXPECT_EQ(image.Frames.Count(), 1);
}

// Once optimising has released the imported raster, the picture is drawn
// from the first frame's indices and table.
TEST(FrameImport, CopyAfterOptimisingShowsTheFirstFrame)
{
    TGIFImage image;
    const FrameBitmap first = Gradient(12, 9), second = Noise(12, 9, 5);
    image.AddFrame(first);
    image.AddFrame(second);
    FrameBitmap before;
    // Taken while the imported raster is still held, as the reference for the copy made after
    // optimising.
    image.AssignTo(before);
    image.OptimizeFrames(31, rdNone, 8, dkNearest);
    image.BuildGlobalColorMap();
    // If the raster were still there, the comparison below could pass without drawing from the
    // indices at all.
    ASSERT_FALSE(image.Frames[0].CachedBitmap);
    FrameBitmap after;
    image.AssignTo(after);
    ASSERT_EQ(after.width(), 12);
    ASSERT_EQ(after.height(), 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(after.colorAt(x, y), before.colorAt(x, y)) << x << "," << y;
}
