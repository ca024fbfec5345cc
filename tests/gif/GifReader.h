// Reads GIF bytes back through giflib, the independent decoder our files are
// checked against, and composites the frames as a viewer shows them.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw::gif::test {

struct DecodedFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<Rgb> colors;  // the table the frame's pixels index into
    bool localTable = false;
    std::vector<uint8_t> pixels;
    int transparent = -1;
    int disposal = 0;
    int delay = 0;
};

struct DecodedGif {
    bool ok = false;
    std::string error;
    std::string version;
    int width = 0, height = 0;
    std::vector<Rgb> global;
    std::vector<DecodedFrame> frames;
    int loopCount = -1;  // -1 when there is no looping block
};

DecodedGif DecodeWithGiflib(const std::vector<uint8_t>& bytes);

// One screen per frame, pixels as 0x00RRGGBB; a pixel nothing has painted
// (or that disposal cleared) is Unpainted.
constexpr uint32_t Unpainted = 0xFF000000u;
std::vector<std::vector<uint32_t>> Composite(const DecodedGif& gif);

}  // namespace fw::gif::test
