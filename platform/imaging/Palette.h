// Bringing a picture to the depth a writer stores: true colour, black and
// white, or a palette made from the picture by libimagequant.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

namespace fw::imaging {

// A 24-bit copy of a picture of any depth.
FrameBitmap toTrueColor(const FrameBitmap& picture);

// A 1-bit picture with the table black, white: each pixel the nearer of the
// two by its luminance, undithered.
FrameBitmap toMonochrome(const FrameBitmap& picture);

// An 8-bit indexed raster repacked at 1 or 4 bits with its first `entries` colours.
FrameBitmap packIndexed(const FrameBitmap& raster, int bits, size_t entries);

// The picture at 1, 4, 8 or 24 bits. An indexed picture already of that depth
// is returned as it is; otherwise 4 and 8 bits get a palette of at most 16 or
// 256 colours made for the picture, the picture dithered onto it.
FrameBitmap toDepth(const FrameBitmap& picture, int depth);

}  // namespace fw::imaging
