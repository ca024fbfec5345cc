/*
 * Compares two ways of writing the same animation: optimising and saving a complete image, and
 * handing frames one at a time to a streaming writer. A seed stands for the whole animation, and
 * both paths replay it through the same Build() with a fresh generator, so any difference in the
 * bytes comes from the writer. The streamed path also records how many frames the image holds at
 * once. A second test covers the input the writer rejects.
 */
#include "gif/GIFStream.h"
#include "gif/StreamingWriter.h"
#include "GifReader.h"
#include "GifTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace fw::gif;
using namespace fw::gif::test;

namespace {

constexpr TFrameOptimizeOptions kAnimationOptions = foCrop | foMerge | foCleanup | foReduceColors;

// One animation described by a seed: frames that repeat the one before, change
// a patch of it or change everywhere, tables from 2 to 256 colours, delays
// that are zero or not, a loop block or none, and sometimes a transparency
// the frame brings along.
struct Animation {
    unsigned seed;
    int frames;
    int width, height;

    // Adds frame k to image. rng, pixels and colors carry over from one call to the next, so
    // frames must be built in order from 0 with the same variables; a draw added or skipped on one
    // path would change every later frame.
    void Build(TGIFImage& image, int k, std::mt19937& rng, std::vector<uint8_t>& pixels, int& colors) const
    {
        if (k == 0 || rng() % 4 == 0)
            colors = std::array{2, 5, 255, 256}[rng() % 4];
        // 0 repeats the previous pixels, 1 redraws a patch and 2 redraws everything. The first
        // frame has nothing to build on, so it is always 2.
        const int kind = k == 0 ? 2 : int(rng() % 3);
        if (kind == 2 || pixels.empty()) {
            pixels.resize(size_t(width) * height);
            for (uint8_t& p : pixels)
                p = uint8_t(rng() % unsigned(colors));
        } else if (kind == 1) {
            // The patch is at most 4 by 3 pixels and is cut off at the right and bottom edges.
            const int x0 = int(rng() % unsigned(width)), y0 = int(rng() % unsigned(height));
            for (int y = y0; y < std::min(height, y0 + 3); ++y)
                for (int x = x0; x < std::min(width, x0 + 4); ++x)
                    pixels[size_t(y) * width + x] = uint8_t(rng() % unsigned(colors));
        }
        // The table may have shrunk since these pixels were drawn. With 5 colours an old index 203
        // becomes 3, which keeps every pixel inside the new table.
        for (uint8_t& p : pixels)
            p = uint8_t(p % colors);
        TGIFSubImage& frame = AddPlainFrame(image, width, height, colors);
        frame.PixelData = pixels;
        if (k == 0 && rng() % 2)
            AddLoop(frame, uint16_t(rng() % 3));
        TGIFGraphicControlExtension& control = AddControl(frame, uint16_t(rng() % 3 == 0 ? 0 : 10));
        if (rng() % 8 == 0) {
            control.SetTransparentIndex(int(rng() % unsigned(colors)));
            control.SetTransparentFlag(true);
        }
    }

    std::vector<uint8_t> Whole() const
    {
        TGIFImage image;
        std::mt19937 rng(seed);
        std::vector<uint8_t> pixels;
        int colors = 2;
        for (int k = 0; k < frames; ++k)
            Build(image, k, rng, pixels, colors);
        image.OptimizeFrames(kAnimationOptions, rdNone, 8, dkNearest);
        return Save(image);
    }

    std::vector<uint8_t> Streamed(int& mostHeld) const
    {
        TGIFImage image;
        TMemoryStream stream;
        TGIFStreamingWriter writer(image, stream, kAnimationOptions);
        std::mt19937 rng(seed);
        std::vector<uint8_t> pixels;
        int colors = 2;
        mostHeld = 0;
        for (int k = 0; k < frames; ++k) {
            Build(image, k, rng, pixels, colors);
            // The frame must be complete, extensions included, before it is announced. The count
            // is taken afterwards, so it shows what the writer leaves in the image.
            writer.FrameAdded();
            mostHeld = std::max(mostHeld, image.Frames.Count());
        }
        writer.Finish();
        return stream.Bytes();
    }
};

}  // namespace

TEST(StreamingWriter, WritesTheBytesOfTheWholeImageWhileHoldingAFewFrames)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Frames run from 1 to 12, widths from 1 to 9 and heights from 1 to 5; seed 13 gives 2
        // frames of 5 by 4.
        const Animation animation{seed, 1 + int(seed % 12), 1 + int(seed % 9), 1 + int(seed % 5)};
        int mostHeld = 0;
        const std::vector<uint8_t> streamed = animation.Streamed(mostHeld);
        ASSERT_EQ(streamed, animation.Whole()) << "seed " << seed;
        EXPECT_LE(mostHeld, 3) << "seed " << seed;
    }
}

TEST(StreamingWriter, RefusesWhatItCannotWriteAhead)
{
    TGIFImage withGlobal;
    // A single global colour is enough for the constructor to refuse the image.
    withGlobal.GlobalColorMap().AppendColor({1, 2, 3});
    TMemoryStream stream;
    EXPECT_THROW(TGIFStreamingWriter(withGlobal, stream, kAnimationOptions), std::logic_error);

    TGIFImage image;
    TGIFStreamingWriter writer(image, stream, kAnimationOptions);
    // Zero colours leave the frame without a table of its own.
    AddPlainFrame(image, 2, 2, 0);
    EXPECT_THROW(writer.FrameAdded(), std::logic_error) << "a frame on the global table";

    TGIFImage none;
    TMemoryStream empty;
    TGIFStreamingWriter nothing(none, empty, kAnimationOptions);
    EXPECT_THROW(nothing.Finish(), GIFException) << "no frames, no version";
}
