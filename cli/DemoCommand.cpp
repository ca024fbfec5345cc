// framewright-cli demo OUT.gif: an animated GIF of a moving pattern, made
// through the GIF engine the way the program makes its animations.
#include "Command.h"

#include "gif/GIFImage.h"
#include "platform/bitmap/FrameBitmap.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>

namespace {

// These bounds keep the colour arithmetic below within a byte: y is at most 119.
constexpr int Width = 160, Height = 120, FrameCount = 48;
constexpr uint16_t DelayCentiseconds = 8;

// Maps a sine onto 0..255: sin 0 gives 127.5, rounded to 128, and the extremes give 0 and 255, so
// the cast never wraps.
uint8_t channel(double v)
{
    return uint8_t(std::lround(127.5 + 127.5 * std::sin(v)));
}

// A still sky and ground with a spinning disc of colours sweeping across them,
// so the optimiser has both unchanged and changing parts to work with.
fw::FrameBitmap patternFrame(int n)
{
    fw::FrameBitmap b(Width, Height, 24);
    // One full turn spread over FrameCount frames: frame 48 would equal frame 0, so the animation
    // loops without a jump. The centre and the colour angle use whole multiples of t for the same
    // reason.
    const double t = 2 * std::numbers::pi * n / FrameCount;
    // The centre stays within 30..130 across and 30..90 down, so the disc of radius 34 is slightly
    // cut off at the picture's edges.
    const double cx = Width / 2.0 + 50 * std::cos(t), cy = Height / 2.0 + 30 * std::sin(2 * t);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d < 34) {
                const double a = std::atan2(y - cy, x - cx) + 3 * t;
                b.setPixel(x, y, fw::makeColor(channel(a), channel(a + 2.1 + d / 9), channel(a + 4.2)));
            } else if (y < Height * 2 / 3) {
                b.setPixel(x, y, fw::makeColor(uint8_t(40 + y), uint8_t(90 + y), 230));
            } else {
                b.setPixel(x, y, fw::makeColor(40, uint8_t(100 + (x * 7 + y * 3) % 40), 50));
            }
        }
    }
    return b;
}

int runDemo(const std::vector<std::string>& args)
{
    // A lone --help counts as success, while a wrong number of arguments prints the same text but
    // returns 2.
    if (args.size() != 1 || args[0] == "--help" || args[0] == "-h") {
        std::printf("Usage: framewright-cli demo OUT.gif\n"
                    "Writes a %d-frame %dx%d animated GIF of a moving pattern.\n",
                    FrameCount, Width, Height);
        return args.size() == 1 ? 0 : 2;
    }
    try {
        fw::gif::TGIFImage image;
        image.ReductionMethod = fw::gif::rdOctree;
        image.DitherKind = fw::gif::dkFloydSteinberg;
        for (int n = 0; n < FrameCount; ++n) {
            fw::gif::TGIFSubImage& frame = image.Frames[image.AddFrame(patternFrame(n))];
            // The loop extension goes on the first frame only, and a count of 0 means repeat
            // without end.
            if (n == 0)
                frame.ExtensionBlocks.Add(std::make_unique<fw::gif::TGIFAppExtNSLoop>(frame)).LoopCount = 0;
            // 48 frames of 8 centiseconds make one turn last 3.84 seconds.
            frame.ExtensionBlocks.Add(std::make_unique<fw::gif::TGIFGraphicControlExtension>(frame))
                .DelayCentiseconds = DelayCentiseconds;
        }
        image.OptimizeFrames(fw::gif::foCrop | fw::gif::foMerge | fw::gif::foCleanup | fw::gif::foColorMaps |
                                 fw::gif::foReduceColors,
                             fw::gif::rdNone, 8, fw::gif::dkNearest);
        // Follows the optimiser, so the shared map is built from the frames as it left them.
        image.BuildGlobalColorMap();
        image.SaveToFile(args[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "framewright-cli demo: %s\n", e.what());
        return 1;
    }
    std::printf("Wrote %s\n", args[0].c_str());
    return 0;
}

const fw::cli::CommandRegistrar registrar("demo", "write a small animated GIF made by the GIF engine", runDemo);

}  // namespace
