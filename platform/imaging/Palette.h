// Bringing a picture to the depth a writer stores: true colour, or a palette
// made from the picture by the GIF engine (octree colours, nearest mapping;
// black and white through its monochrome reduction).
#pragma once

#include "gif/GIFTypes.h"
#include "platform/bitmap/FrameBitmap.h"

namespace fw::imaging {

// A 24-bit copy of a picture of any depth.
FrameBitmap toTrueColor(const FrameBitmap& picture);

// A 1-bit picture with the table black, white.
FrameBitmap toMonochrome(const FrameBitmap& picture, gif::TDitherKind dither);

// The picture at 1, 4, 8 or 24 bits. An indexed picture already of that depth
// is returned as it is; otherwise 4 and 8 bits get an octree palette of the
// picture's colours, its table cut to the entries used.
FrameBitmap toDepth(const FrameBitmap& picture, int depth);

}  // namespace fw::imaging
