// The GIF variant of LZW: variable-width codes of 3 to 12 bits, packed least
// significant bit first into data sub-blocks of at most 255 bytes.
#pragma once

#include <cstdint>

namespace fw::gif {

class TStream;

// Writes a frame's image data: the minimum code size byte, the code stream in
// sub-blocks and the block terminator. Every pixel must lie below colorLimit,
// else "Color not in color table" is thrown.
void EncodeImageData(TStream& stream, int bitsPerPixel, int colorLimit, const uint8_t* pixels, int width,
                     int height);

}  // namespace fw::gif
