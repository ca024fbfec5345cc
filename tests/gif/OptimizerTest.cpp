#include "GifReader.h"
#include "GifTestSupport.h"
#include "TestRasters.h"

#include <gtest/gtest.h>

using namespace fw::gif;
using namespace fw::gif::test;
using fw::FrameBitmap;
using fw::Rgb;

namespace {

// The animated output's order: loop block on the first frame, then a
// control block with the delay on every frame.
void addAnimated(TGIFImage& image, const FrameBitmap& raster, uint16_t delay = 10)
{
    TGIFSubImage& f = image.Frames[image.AddFrame(raster)];
    if (image.Frames.Count() == 1)
        AddLoop(f);
    AddControl(f, delay);
}

template <class T>
int countBlocks(const TGIFSubImage& f)
{
    int n = 0;
    for (int i = 0; i < f.ExtensionBlocks.Count(); ++i)
        n += dynamic_cast<const T*>(&f.ExtensionBlocks[i]) != nullptr;
    return n;
}

}  // namespace

TEST(Optimizer, IdenticalFramesCollapseIntoOnePlainFrame)
{
    TGIFImage image;
    image.ReductionMethod = rdWebCube216;
    const FrameBitmap a = Gradient(10, 10);
    addAnimated(image, a);
    addAnimated(image, a);
    const std::vector<uint8_t> firstBefore = image.Frames[0].PixelData;
    const TGIFColorMap& before = image.Frames[0].LocalColorMap;
    std::vector<Rgb> colours;
    for (uint8_t p : firstBefore)
        colours.push_back(before[p]);

    image.OptimizeFrames(31, rdNone, 8, dkNearest);
    ASSERT_EQ(image.Frames.Count(), 1);
    const TGIFSubImage& f = image.Frames[0];
    EXPECT_TRUE(f.LocalColorMap.SortedByUse);
    EXPECT_LT(f.LocalColorMap.ColorCount(), 216) << "cut to the colours used";
    EXPECT_EQ(f.ExtensionBlocks.Count(), 0) << "one frame keeps neither loop nor control block";
    EXPECT_FALSE(f.HasTransparency);

    image.BuildGlobalColorMap();
    EXPECT_TRUE(f.LocalColorMap.Empty());
    EXPECT_TRUE(image.GlobalColorMap().SortedByUse);
    const auto bytes = Save(image);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
    const DecodedGif gif = DecodeWithGiflib(bytes);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 1u);
    for (size_t i = 0; i < colours.size(); ++i)
        ASSERT_EQ(gif.global[gif.frames[0].pixels[i]], colours[i]) << "pixel " << i;
}

TEST(Optimizer, ChangedSquareIsAllThatRemainsOfTheSecondFrame)
{
    TGIFImage image;
    FrameBitmap a = Gradient(10, 10), b = a;
    b.fillRect(4, 6, 2, 2, 0xFF00FF);
    addAnimated(image, a);
    addAnimated(image, b);
    image.OptimizeFrames(31, rdNone, 8, dkNearest);
    ASSERT_EQ(image.Frames.Count(), 2);
    const TGIFSubImage& second = image.Frames[1];
    EXPECT_EQ(std::make_tuple(second.Left(), second.Top(), second.Width(), second.Height()),
              std::make_tuple(4, 6, 2, 2));
    ASSERT_NE(second.ControlExtension, nullptr);
    EXPECT_TRUE(second.ControlExtension->TransparentFlag());
    const int t = second.ControlExtension->TransparentIndex();
    EXPECT_EQ(t, second.LocalColorMap.ColorCount() - 1) << "black appended as the transparent colour";
    EXPECT_EQ(second.LocalColorMap[t], (Rgb{0, 0, 0}));
    EXPECT_EQ(image.ScreenHeader.ScreenWidth, 10) << "cropping leaves the screen alone";
    EXPECT_EQ(countBlocks<TGIFAppExtNSLoop>(image.Frames[0]), 1) << "the loop stays with several frames";
}

// Imported frames carry 256-entry tables: without the colour table pass
// there is no room for a transparent colour, so nothing merges or crops.
TEST(Optimizer, FullTablesLeaveNoRoomForTransparency)
{
    TGIFImage image;
    image.ReductionMethod = rdOctree;
    FrameBitmap a = Gradient(12, 12), b = a;
    b.fillRect(0, 0, 3, 3, 0x00FF00);
    addAnimated(image, a);
    addAnimated(image, b);
    addAnimated(image, b);
    const auto pixels = image.Frames[2].PixelData;
    image.OptimizeFrames(23, rdNone, 8, dkNearest);
    ASSERT_EQ(image.Frames.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(image.Frames[i].HasTransparency);
        EXPECT_EQ(image.Frames[i].Width(), 12);
        EXPECT_EQ(image.Frames[i].LocalColorMap.ColorCount(), 256);
    }
    EXPECT_EQ(image.Frames[2].PixelData, pixels);
}

TEST(Optimizer, SingleFrameLosesBlocksThatCarryNothing)
{
    struct Case {
        const char* name;
        std::function<void(TGIFSubImage&)> setup;
        bool keepsControl;
    };
    const Case cases[] = {
        {"plain delay", [](TGIFSubImage& f) { AddControl(f, 50); }, false},
        {"restore to background", [](TGIFSubImage& f) { AddControl(f, 50).SetDisposalMethod(2); }, false},
        {"waits for user input", [](TGIFSubImage& f) { AddControl(f, 50).SetUserInputFlag(true); }, true},
        {"transparent colour in use",
         [](TGIFSubImage& f) {
             auto& c = AddControl(f, 50);
             c.SetTransparentFlag(true);
             c.SetTransparentIndex(f.PixelData[0]);
         },
         true},
        {"transparent colour unused",
         [](TGIFSubImage& f) {
             auto& c = AddControl(f, 50);
             c.SetTransparentFlag(true);
             c.SetTransparentIndex(255);
         },
         false},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        TGIFSubImage& f = image.Frames[image.AddFrame(Gradient(8, 8))];
        AddLoop(f);
        f.ExtensionBlocks.Add(std::make_unique<TGIFCommentExtension>(f)).Text = "x";
        f.ExtensionBlocks.Add(std::make_unique<TGIFUnknownAppExtension>(f, "XMP Data", "XMP"));
        f.ExtensionBlocks.Add(std::make_unique<TGIFTextExtension>(f));
        c.setup(f);
        image.OptimizeFrames(31, rdNone, 8, dkNearest);
        ASSERT_EQ(image.Frames.Count(), 1) << c.name;
        EXPECT_EQ(f.ExtensionBlocks.Count(), c.keepsControl ? 1 : 0) << c.name;
        EXPECT_EQ(f.ControlExtension != nullptr, c.keepsControl) << c.name;
    }
}

// The frequency sort is not stable: with uses 1, 3, 3, 0, 2 the two colours
// used three times come out in the order 2, 1.
TEST(Optimizer, SortByUseFollowsTheQuicksortExactly)
{
    TGIFImage image;
    TGIFSubImage& f = AddPlainFrame(image, 9, 1, 5);
    const std::vector<uint8_t> pixels = {0, 1, 1, 1, 2, 2, 2, 4, 4};
    f.PixelData = pixels;
    Rgb old[5];
    for (int i = 0; i < 5; ++i)
        old[i] = f.LocalColorMap[i];
    auto& control = AddControl(f);
    control.SetTransparentIndex(4);
    control.SetTransparentFlag(true);

    f.LocalColorMap.SortByUse();
    EXPECT_TRUE(f.LocalColorMap.SortedByUse);
    ASSERT_EQ(f.LocalColorMap.ColorCount(), 4) << "the unused colour is dropped";
    const Rgb expected[4] = {old[2], old[1], old[4], old[0]};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.LocalColorMap[i], expected[i]) << i;
    EXPECT_EQ(f.PixelData, (std::vector<uint8_t>{3, 1, 1, 1, 0, 0, 0, 2, 2}));
    EXPECT_EQ(control.TransparentIndex(), 2) << "the transparent index follows its colour";

    // Already in order of use: nothing moves, not even unused colours.
    TGIFSubImage& g = AddPlainFrame(image, 4, 1, 3);
    g.PixelData = {0, 0, 1, 0};
    g.LocalColorMap.SortByUse();
    EXPECT_EQ(g.LocalColorMap.ColorCount(), 3);
    EXPECT_EQ(g.PixelData, (std::vector<uint8_t>{0, 0, 1, 0}));
    EXPECT_TRUE(g.LocalColorMap.SortedByUse);
}

TEST(Optimizer, GlobalTableTakesTheUsedColoursMostUsedFirst)
{
    TGIFImage image;
    image.ReductionMethod = rdWebCube216;
    FrameBitmap a = Flat(10, 10, 0x000000), b = a;
    a.fillRect(0, 0, 10, 3, 0xFFFFFF);  // 30 white, 70 black
    b.fillRect(0, 0, 10, 6, 0xFF0000);  // the second frame: red over the top six rows
    b.setPixel(5, 2, 0xFFFFFF);         // but for one white pixel, which stays transparent
    addAnimated(image, a);
    addAnimated(image, b);
    image.OptimizeFrames(31, rdNone, 8, dkNearest);
    image.BuildGlobalColorMap();
    const TGIFColorMap& global = image.GlobalColorMap();
    // Frame 0: 70 black, 30 white; frame 1 cropped to 10 x 6: 59 red, 1 transparent.
    ASSERT_EQ(global.ColorCount(), 4);
    EXPECT_EQ(global[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(global[1], (Rgb{255, 0, 0}));
    EXPECT_EQ(global[2], (Rgb{255, 255, 255}));
    EXPECT_EQ(global[3], (Rgb{0, 0, 0})) << "transparent black goes last";
    const TGIFSubImage& second = image.Frames[1];
    ASSERT_TRUE(second.HasTransparency);
    EXPECT_EQ(second.ControlExtension->TransparentIndex(), 3);
    EXPECT_TRUE(second.LocalColorMap.Empty());
}

// 300 colours across frames, transparency in use: 255 colours are chosen,
// transparent black is index 255, and every other colour goes to the chosen
// colour nearest by the sum of channel distances.
TEST(Optimizer, MoreThan256ColoursMapToTheNearestChosen)
{
    TGIFImage image;
    image.ReductionMethod = rdNone;
    // Frame 0: 150 colours; frame 1: its first half kept, 150 new colours in
    // the second half, so frame 1 takes transparency there.
    const FrameBitmap a = ColourBlocks(150, 2, 0, 150);
    FrameBitmap b = a;
    FrameBitmap fresh = ColourBlocks(150, 1, 150, 150);
    constexpr int kept = 75;  // one old pixel amid the new ones stays transparent
    fresh.setPixel(kept, 0, a.colorAt(kept, 1));
    b.draw(fresh, 0, 1);
    addAnimated(image, a);
    addAnimated(image, b);
    std::vector<Rgb> wanted;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 150; ++x) {
            const fw::Color c = b.colorAt(x, y);
            wanted.push_back({fw::colorR(c), fw::colorG(c), fw::colorB(c)});
        }
    image.OptimizeFrames(31, rdNone, 8, dkNearest);
    image.BuildGlobalColorMap();
    const TGIFColorMap& global = image.GlobalColorMap();
    ASSERT_EQ(global.ColorCount(), 256);
    EXPECT_EQ(global[255], (Rgb{0, 0, 0}));
    const TGIFSubImage& second = image.Frames[1];
    ASSERT_TRUE(second.HasTransparency);
    EXPECT_EQ(second.ControlExtension->TransparentIndex(), 255);
    ASSERT_EQ(second.Top(), 1) << "cropped to the changed row";
    EXPECT_EQ(second.PixelData[kept], 255);
    for (int x = 0; x < 150; ++x) {
        if (x == kept)
            continue;
        const Rgb want = wanted[size_t(150 + x)];
        const Rgb got = global[second.PixelData[size_t(x)]];
        int best = 1 << 30;
        for (int k = 0; k < 255; ++k)
            best = std::min(best, std::abs(want.r - global[k].r) + std::abs(want.g - global[k].g) +
                                      std::abs(want.b - global[k].b));
        EXPECT_EQ(std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b), best) << x;
    }
}

// A frame that shows nothing new is dropped; its display time goes to the
// frame left on screen in its place, so the animation keeps its length.
TEST(Optimizer, DroppedFramesHandTheirDelayOn)
{
    TGIFImage image;
    const FrameBitmap a = Gradient(16, 8), b = Noise(16, 8, 3);
    addAnimated(image, a, 10);
    addAnimated(image, a, 20);
    addAnimated(image, a, 30);
    addAnimated(image, b, 40);
    addAnimated(image, b, 50);
    image.OptimizeFrames(31, rdNone, 8, dkNearest);
    ASSERT_EQ(image.Frames.Count(), 2);
    EXPECT_EQ(image.Frames[0].ControlExtension->DelayCentiseconds, 60);
    EXPECT_EQ(image.Frames[1].ControlExtension->DelayCentiseconds, 90);
}

// Restoring the background under a frame is needless only when the opaque
// frame after it covers all of it.
TEST(Optimizer, DisposalIsDroppedOnlyWhenTheNextFrameCoversIt)
{
    struct Case { int nextLeft, nextTop, nextW, nextH, disposalAfter; };
    for (const Case c : {Case{0, 0, 10, 10, 0}, Case{4, 4, 2, 2, 2}, Case{5, 5, 10, 10, 2}, Case{20, 20, 2, 2, 2}}) {
        TGIFImage image;
        TGIFSubImage& first = AddPlainFrame(image, 10, 10, 2);
        AddControl(first, 10).SetDisposalMethod(2);
        AddControl(AddPlainFrame(image, c.nextW, c.nextH, 2, c.nextLeft, c.nextTop), 10);
        image.OptimizeFrames(foCleanup, rdNone, 8, dkNearest);
        EXPECT_EQ(first.ControlExtension->DisposalMethod(), c.disposalAfter)
            << c.nextLeft << "," << c.nextTop << " " << c.nextW << "x" << c.nextH;
    }
}

TEST(Optimizer, ProgressCountsSixStepsPerFrame)
{
    struct Case {
        unsigned options;
        std::vector<int> percents;
    };
    // Two identical frames, so the maximum is 12: colour tables report at 1
    // and 2; merging at 6; cropping at 7 (the second frame goes); after the
    // count of the one frame left, clean-up at 9.
    const Case cases[] = {
        {31, {0, 8, 17, 50, 58, 75, 100}},
        // No colour tables, and no room to merge: merging at 4, clean-up at 8.
        {23, {0, 33, 67, 100}},
        {0, {0, 100}},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        addAnimated(image, Gradient(6, 6));
        addAnimated(image, Gradient(6, 6));
        ProgressLog log;
        log.Attach(image);
        image.OptimizeFrames(c.options, rdNone, 8, dkNearest);
        EXPECT_EQ(log.Percents(), c.percents) << "options " << c.options;
        for (const auto& e : log.entries) {
            EXPECT_EQ(e.msg, "Optimizing...");
            EXPECT_EQ(e.sender, &image);
        }
        EXPECT_EQ(log.entries.back().stage, psEnding);
    }
    TGIFImage none;
    ProgressLog log;
    log.Attach(none);
    none.OptimizeFrames(31, rdNone, 8, dkNearest);
    EXPECT_TRUE(log.entries.empty()) << "no frames, no reports";
}
