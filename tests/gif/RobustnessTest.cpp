// Models built at random, including what the program itself never builds
// (pixels outside their table, frames off the screen, odd blocks, shared
// global tables): optimising and saving either fails with an engine error or
// writes a file giflib reads back as the model holds it. Never a crash; the
// sanitizer build watches the memory.
#include "GifReader.h"
#include "GifTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace fw::gif;
using namespace fw::gif::test;

namespace {

void buildRandomModel(TGIFImage& image, std::mt19937& rng)
{
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int globalColors = pick(3) == 0 ? 0 : pick(257);
    for (int i = 0; i < globalColors; ++i)
        image.GlobalColorMap().AppendColor({uint8_t(pick(4) * 80), uint8_t(pick(256)), uint8_t(i)});
    const int frames = 1 + pick(5);
    for (int k = 0; k < frames; ++k) {
        const int w = pick(6) == 0 ? 0 : 1 + pick(40), h = pick(6) == 0 ? 0 : 1 + pick(30);
        const int localColors = pick(3) == 0 ? 0 : 1 + pick(256);
        TGIFSubImage& f = AddPlainFrame(image, w, h, localColors, pick(4) == 0 ? pick(20) : 0, pick(4) == 0 ? pick(20) : 0);
        const int limit = std::max(1, localColors ? localColors : globalColors);
        const bool stray = pick(8) == 0;  // some pixels outside the table
        for (uint8_t& p : f.PixelData)
            p = uint8_t(stray && pick(50) == 0 ? pick(256) : (pick(3) == 0 ? 0 : pick(limit)));
        if (pick(2)) {
            auto& c = AddControl(f, uint16_t(pick(100)));
            c.SetDisposalMethod(pick(4));
            if (pick(2)) {
                c.SetTransparentFlag(true);
                c.SetTransparentIndex(pick(limit));
            }
            c.SetUserInputFlag(pick(5) == 0);
        }
        if (pick(4) == 0)
            AddLoop(f, uint16_t(pick(3)));
        if (pick(6) == 0)
            f.ExtensionBlocks.Add(std::make_unique<TGIFCommentExtension>(f)).Text = "note";
    }
}

}  // namespace

TEST(Robustness, RandomModelsOptimiseAndSaveSafely)
{
    std::mt19937 rng(2026);
    int written = 0, decoded = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TGIFImage image;
        buildRandomModel(image, rng);
        const unsigned options = rng() % 2 ? 31 : rng() % 32;
        try {
            image.OptimizeFrames(options, rdNone, 8, dkNearest);
            if (rng() % 2)
                image.BuildGlobalColorMap();
            TMemoryStream stream;
            image.SaveToStream(stream);
            ++written;
            // giflib wants colours for every image, images inside the screen
            // and at least one image in the file.
            bool everyFrameHasColours = true, anyImage = false;
            for (int i = 0; i < image.Frames.Count(); ++i) {
                everyFrameHasColours &= image.Frames[i].Empty() || !image.Frames[i].ActiveColorMap().Empty();
                anyImage |= !image.Frames[i].Empty();
            }
            bool onScreen = true;
            for (int i = 0; i < image.Frames.Count(); ++i)
                onScreen &= image.Frames[i].Left() + image.Frames[i].Width() <= image.ScreenHeader.ScreenWidth &&
                            image.Frames[i].Top() + image.Frames[i].Height() <= image.ScreenHeader.ScreenHeight;
            if (!everyFrameHasColours || !onScreen || !anyImage)
                continue;
            const DecodedGif gif = DecodeWithGiflib(stream.Bytes());
            ASSERT_TRUE(gif.ok) << gif.error;
            ++decoded;
            int shown = 0;
            for (int i = 0; i < image.Frames.Count(); ++i) {
                const TGIFSubImage& f = image.Frames[i];
                if (f.Empty())
                    continue;
                ASSERT_LT(size_t(shown), gif.frames.size());
                EXPECT_EQ(gif.frames[size_t(shown)].pixels, f.PixelData);
                ++shown;
            }
            EXPECT_EQ(size_t(shown), gif.frames.size());
        } catch (const GIFException& e) {
            const std::string text = e.what();
            EXPECT_TRUE(text == "Color not in color table" || text == "Unsupported GIF version") << text;
        }
    }
    EXPECT_GT(written, 100) << "most random models are writable";
    EXPECT_GT(decoded, 50) << "and many of them readable by giflib";
}
