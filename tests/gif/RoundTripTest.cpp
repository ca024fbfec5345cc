// Whole animations through the engine: import with every reduction method and
// ditherer, optimise with both option sets the program uses, save, and read
// the file back with giflib.
#include "GifReader.h"
#include "GifTestSupport.h"
#include "TestRasters.h"

#include <gtest/gtest.h>

using namespace fw::gif;
using namespace fw::gif::test;
using fw::FrameBitmap;

namespace {

struct Sequence {
    const char* name;
    std::vector<FrameBitmap> frames;
};

FrameBitmap withSquare(FrameBitmap b, int x, int y, int w, int h, fw::Color c)
{
    b.fillRect(x, y, w, h, c);
    return b;
}

std::vector<Sequence> sequences()
{
    const FrameBitmap g = Gradient(64, 48);
    // Each entry stresses a different case. The patch at 63, 47 is the bottom right pixel alone,
    // the smallest change a crop can be left with. The colour blocks cover numbers 0 to 199, 150
    // to 349 and 300 to 399: no frame needs more than 200 colours, but together they need 400, too
    // many for one 256-entry table.
    return {
        {"smooth gradients", {g, Gradient(64, 48, 8), Gradient(64, 48, 16)}},
        {"noise, odd width", {Noise(33, 17, 1), Noise(33, 17, 2)}},
        {"flat areas",
         {Flat(40, 30, 0xC04020), withSquare(Flat(40, 30, 0xC04020), 5, 5, 10, 7, 0x2080FF),
          withSquare(Flat(40, 30, 0x20FF20), 0, 0, 40, 2, 0xC04020)}},
        {"1x1", {Flat(1, 1, 0x123456), Flat(1, 1, 0xFEDCBA), Flat(1, 1, 0xFEDCBA)}},
        {"identical frames", {g, g, g}},
        {"nearly identical frames",
         {g, withSquare(g, 63, 47, 1, 1, 0xFFFFFF), withSquare(g, 10, 20, 3, 2, 0x000000), g}},
        {"300+ colours across frames",
         {ColourBlocks(30, 20, 0, 200), ColourBlocks(30, 20, 150, 200), ColourBlocks(30, 20, 300, 100)}},
    };
}

// The image as a reader would see it, taken from the engine's model.
DecodedGif fromModel(const TGIFImage& image)
{
    DecodedGif out;
    out.width = image.ScreenHeader.ScreenWidth;
    out.height = image.ScreenHeader.ScreenHeight;
    for (int i = 0; i < image.Frames.Count(); ++i) {
        const TGIFSubImage& f = image.Frames[i];
        // Empty frames are left out, so positions in out.frames can differ from those in
        // image.Frames. They line up with the images giflib returns, which roundTrip() relies on
        // when it compares frame by frame.
        if (f.Empty())
            continue;
        DecodedFrame d;
        d.left = f.Left();
        d.top = f.Top();
        d.width = f.Width();
        d.height = f.Height();
        const TGIFColorMap& map = f.ActiveColorMap();
        d.colors.assign(map.Colors(), map.Colors() + map.ColorCount());
        d.pixels = f.PixelData;
        d.transparent = f.TransparentIndexOrNone();
        // Without a control extension, disposal and delay keep the defaults of DecodedFrame.
        if (f.ControlExtension) {
            d.disposal = f.ControlExtension->DisposalMethod();
            d.delay = f.ControlExtension->DelayCentiseconds;
        }
        out.frames.push_back(std::move(d));
    }
    return out;
}

std::vector<std::vector<uint32_t>> withoutRepeats(std::vector<std::vector<uint32_t>> screens)
{
    // std::unique drops only neighbours that are equal: screens A A B A become A B A, so a picture
    // that comes back later still counts.
    screens.erase(std::unique(screens.begin(), screens.end()), screens.end());
    return screens;
}

int totalDelay(const DecodedGif& gif)
{
    int sum = 0;
    for (const DecodedFrame& f : gif.frames)
        sum += f.delay;
    return sum;
}

// Checks two things in turn: that optimising keeps the composited screens, and that the saved file
// decodes to the optimised model. Splitting them shows whether the optimiser or the writer is at
// fault when a case fails.
void roundTrip(const Sequence& seq, TReductionMethod method, TDitherKind dither, unsigned options)
{
    constexpr uint16_t delay = 10;
    TGIFImage image;
    image.ReductionMethod = method;
    image.DitherKind = dither;
    for (const FrameBitmap& raster : seq.frames) {
        TGIFSubImage& f = image.Frames[image.AddFrame(raster)];
        if (image.Frames.Count() == 1)
            AddLoop(f);
        AddControl(f, delay);
    }
    // The screens must be taken before OptimizeFrames(), which changes the image in place.
    const auto imported = Composite(fromModel(image));

    image.OptimizeFrames(options, rdNone, 8, dkNearest);
    // Optimising changes how the animation is stored, never what it shows.
    const DecodedGif optimised = fromModel(image);
    const auto shown = Composite(optimised);
    ASSERT_EQ(withoutRepeats(shown), withoutRepeats(imported));
    if (!(options & foColorMaps)) {
        EXPECT_EQ(shown.size(), imported.size()) << "no room for transparency: no frame goes";
    }
    // A frame that is merged away has to hand its delay to one that stays, so three frames of 10
    // still add up to 30. Sequences that shrink to a single frame are exempt.
    if (optimised.frames.size() > 1) {
        EXPECT_EQ(totalDelay(optimised), delay * int(seq.frames.size()));
    }
    if (options == 31)
        image.BuildGlobalColorMap();

    const DecodedGif file = DecodeWithGiflib(Save(image));
    ASSERT_TRUE(file.ok) << file.error;
    // The model is read again because BuildGlobalColorMap() may have run since optimised was
    // taken.
    const DecodedGif model = fromModel(image);
    // This has to be fatal: the loop below indexes both lists with the same i.
    ASSERT_EQ(file.frames.size(), model.frames.size());
    EXPECT_EQ(file.width, model.width);
    EXPECT_EQ(file.height, model.height);
    EXPECT_EQ(Composite(file), Composite(model));
    for (size_t i = 0; i < file.frames.size(); ++i) {
        EXPECT_EQ(file.frames[i].delay, model.frames[i].delay) << "frame " << i;
        EXPECT_EQ(file.frames[i].transparent, model.frames[i].transparent) << "frame " << i;
    }
    // The loop block put on the first frame reads back as 0. A file left with one frame is
    // expected to have no loop count, reported as -1.
    EXPECT_EQ(file.loopCount, file.frames.size() > 1 ? 0 : -1);
}

void roundTripAll(unsigned options)
{
    const TReductionMethod methods[] = {rdSystem20,     rdHalftone256, rdSystemGray4, rdMonochrome,
                                        rdGrayScale256, rdWebCube216,  rdOctree};
    // Seven sequences, seven methods and three ditherers give 147 round trips for each option set.
    for (const Sequence& seq : sequences())
        for (TReductionMethod method : methods)
            for (TDitherKind dither : {dkNearest, dkFloydSteinberg, dkStucki}) {
                SCOPED_TRACE(std::string(seq.name) + ", method " + std::to_string(int(method)) + ", dither " +
                             std::to_string(int(dither)));
                roundTrip(seq, method, dither, options);
                // A failed ASSERT in roundTrip() returns from that function only, so the loops
                // have to stop themselves.
                if (::testing::Test::HasFatalFailure())
                    return;
            }
}

}  // namespace

// Crop, merge, clean-up, reduce colours: imported 256-entry tables leave no
// room for transparency, so every frame stays whole.
TEST(RoundTrip, OptionSet23DecodesToTheModel)
{
    // 23 is 31 without the bit worth 8, so roundTrip() also skips BuildGlobalColorMap() here.
    roundTripAll(23);
}

// All five options and then one global table.
TEST(RoundTrip, OptionSet31WithGlobalTableDecodesToTheModel)
{
    roundTripAll(31);
}
