// The octree colour quantizer: a palette made for one picture's own colours.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <vector>

namespace fw::gif {

// A palette of exactly `colors` entries for the source (read as 24-bit):
// the leaf colours of an octree of the source's pixels in tree order, each
// the rounded-down average of its pixels, then black up to `colors`. The tree
// is folded while pixels are added, so the palette depends on pixel order.
// A picture with at most `colors` distinct colours gets exactly those.
std::vector<Rgb> BuildOctreePalette(const FrameBitmap& source, int colors);

}  // namespace fw::gif
