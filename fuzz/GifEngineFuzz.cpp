// The GIF engine on a random sequence of frames, sizes, palettes, reduction
// methods, dithers, optimiser options and lossy strengths: whatever it writes,
// giflib must read back exactly the frames the engine's own model holds, or
// with lossy coding, every pixel within the strength's colour bound of it.
#include "gif/GIFImage.h"
#include "gif/GIFStream.h"
#include "gif/LZWEncoder.h"
#include "gif/SubImage.h"
#include "tests/gif/GifReader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>

using namespace fw;
using namespace fw::gif;

namespace {

// Aborting makes the fuzzer record the current input as a failure.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "model and file differ: %s\n", what);
        std::abort();
    }
}

// Builds a picture of 1 to 48 pixels a side from the input, either with a palette of random
// colours or with raw colour bytes.
FrameBitmap randomPicture(FuzzedDataProvider& data)
{
    const int width = data.ConsumeIntegralInRange(1, 48);
    const int height = data.ConsumeIntegralInRange(1, 48);
    const int depth = data.PickValueInArray({8, 24, 32});
    FrameBitmap picture(width, height, depth);
    if (depth == 8) {
        // At least one colour, because the modulo that brings pixel values into the table would
        // otherwise divide by zero.
        const int colours = data.ConsumeIntegralInRange(1, 256);
        for (int i = 0; i < colours; ++i)
            picture.colorTable().push_back(
                {data.ConsumeIntegral<uint8_t>(), data.ConsumeIntegral<uint8_t>(), data.ConsumeIntegral<uint8_t>()});
    }
    // A few colours repeated make runs the optimiser and the LZW coder can use.
    const std::vector<uint8_t> seed = data.ConsumeBytes<uint8_t>(data.ConsumeIntegralInRange(1, 64));
    const int bytesPerPixel = depth / 8;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.scanLine(y);
        for (int x = 0; x < width * bytesPerPixel; ++x) {
            // The seed can be empty even though at least one byte was asked for, since the
            // provider returns fewer bytes once the input runs out. Each row starts three bytes
            // further into the seed: with four bytes, row 1 begins at the last one and then wraps
            // to the first.
            const uint8_t v = seed.empty() ? 0 : seed[size_t(x + y * 3) % seed.size()];
            // An 8-bit pixel must name an existing entry: 200 with 16 colours becomes 8.
            row[x] = depth == 8 ? uint8_t(v % picture.colorTable().size()) : v;
        }
    }
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // The order of the draws gives each input byte its meaning, so a draw added in between changes
    // what existing inputs test. Once the input is used up, ranges yield their minimum and
    // booleans false.
    FuzzedDataProvider data(bytes, size);
    TGIFImage image;
    image.ReductionMethod = TReductionMethod(data.ConsumeIntegralInRange(0, 7));
    image.DitherKind = TDitherKind(data.ConsumeIntegralInRange(0, 2));
    image.QuantizeBits = data.ConsumeIntegralInRange(3, 8);
    const int frames = data.ConsumeIntegralInRange(1, 4);
    // Only the engine's own exception counts as a refusal; another type escapes and fails the run.
    try {
        for (int i = 0; i < frames; ++i)
            image.AddFrame(randomPicture(data));
        if (data.ConsumeBool())
            image.OptimizeFrames(data.ConsumeIntegralInRange(0u, 31u),
                                 TReductionMethod(data.ConsumeIntegralInRange(0, 7)),
                                 data.ConsumeIntegralInRange(3, 8), TDitherKind(data.ConsumeIntegralInRange(0, 2)));
        if (data.ConsumeBool())
            image.BuildGlobalColorMap();
    } catch (const GIFException&) {
        return 0;  // refused with one of the engine's own messages
    }

    // Taken last, so inputs made before lossy coding existed still code exactly.
    image.LossyStrength = data.ConsumeBool() ? data.ConsumeIntegralInRange(1, MaxLossyStrength) : 0;
    const double bound = LossyColorBound(image.LossyStrength);
    TMemoryStream stream;
    try {
        image.SaveToStream(stream);
    } catch (const GIFException&) {
        return 0;
    }
    const test::DecodedGif gif = test::DecodeWithGiflib(stream.Bytes());
    require(gif.ok, gif.error.c_str());
    // Compared with the model after optimising, not with the number of frames added. It must hold
    // before the loop below indexes the decoded frames by the model's count.
    require(int(gif.frames.size()) == image.Frames.Count(), "frame count");
    for (int i = 0; i < image.Frames.Count(); ++i) {
        const TGIFSubImage& model = image.Frames[i];
        const test::DecodedFrame& read = gif.frames[size_t(i)];
        require(read.left == model.Left() && read.top == model.Top(), "frame position");
        require(read.width == model.Width() && read.height == model.Height(), "frame size");
        const TGIFColorMap& colours = model.ActiveColorMap();
        if (image.LossyStrength == 0) {
            // Without lossy coding the palette indices themselves must match, not just the colours
            // they stand for.
            require(read.pixels == model.PixelData, "pixels");
        } else {
            // Checked first because the loop reads both arrays with one index.
            require(read.pixels.size() == model.PixelData.size(), "pixel count");
            const int transparent = model.TransparentIndexOrNone();
            for (size_t p = 0; p < read.pixels.size(); ++p) {
                const int want = model.PixelData[p], got = read.pixels[p];
                // Holds in both directions: an opaque pixel may not turn transparent, nor a
                // transparent one opaque, however close the colours are.
                require((want == transparent) == (got == transparent), "transparency under lossy coding");
                if (want == got || want == transparent)
                    continue;
                // Both indices must lie in the table before their colours are looked up.
                require(want < colours.ColorCount() && got < colours.ColorCount(), "lossy colour in the table");
                const Rgb a = colours[want], b = colours[got];
                // The straight-line distance between the two colours: channel differences of 3, 4
                // and 0 give 5, which passes only if the bound is at least 5. The tiny allowance
                // in the check absorbs rounding.
                const double d = std::sqrt(double((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                                                  (a.b - b.b) * (a.b - b.b)));
                require(d <= bound + 1e-9, "lossy colour bound");
            }
        }
        // The file's table may be longer, since GIF stores tables in powers of two: 5 colours take
        // 8 entries. Only the model's entries are compared.
        require(int(read.colors.size()) >= colours.ColorCount(), "colour table size");
        for (int c = 0; c < colours.ColorCount(); ++c)
            require(read.colors[size_t(c)].r == colours[c].r && read.colors[size_t(c)].g == colours[c].g &&
                        read.colors[size_t(c)].b == colours[c].b,
                    "colour table");
    }
    return 0;
}
