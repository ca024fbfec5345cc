// The GIF variant of LZW: variable-width codes of 3 to 12 bits, packed least
// significant bit first into data sub-blocks of at most 255 bytes.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>

namespace fw::gif {

class TStream;

// Lossy coding: a run of pixels goes on through a pixel whose colour lies
// within a bound of the colour the run's string has there, so strings grow
// longer and the file smaller. Strength 0 is exact coding.
inline constexpr int MaxLossyStrength = 200;

// The largest distance (Euclidean, in 8-bit RGB) between a pixel's colour and
// the colour written in its place, at a strength.
double LossyColorBound(int strength);

struct TLossyColors {
    int Strength = 0;                // 0 to MaxLossyStrength
    const Rgb* Colors = nullptr;     // the frame's colour table
    int ColorCount = 0;
    int TransparentIndex = -1;       // never stands in for a colour, nor a colour for it
};

// Writes a frame's image data: the minimum code size byte, the code stream in
// sub-blocks and the block terminator. Every pixel must lie below colorLimit,
// else "Color not in color table" is thrown.
void EncodeImageData(TStream& stream, int bitsPerPixel, int colorLimit, const uint8_t* pixels, int width,
                     int height, const TLossyColors& lossy = {});

}  // namespace fw::gif
