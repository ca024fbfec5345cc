// Bringing a picture to the depth a writer stores: true colour, or a palette
// made from the picture by libimagequant (black and white through the GIF
// engine's monochrome reduction).
#pragma once

#include "gif/GIFTypes.h"
#include "platform/bitmap/FrameBitmap.h"

namespace fw::imaging {

// A 24-bit copy of a picture of any depth.
FrameBitmap toTrueColor(const FrameBitmap& picture);

// A 1-bit picture with the table black, white.
FrameBitmap toMonochrome(const FrameBitmap& picture, gif::TDitherKind dither);

// The picture at 1, 4, 8 or 24 bits. An indexed picture already of that depth
// is returned as it is; otherwise 4 and 8 bits get a palette of at most 16 or
// 256 colours made for the picture, the picture dithered onto it.
FrameBitmap toDepth(const FrameBitmap& picture, int depth);

}  // namespace fw::imaging
