// The fixed 256-colour palette of the "halftone" reduction.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <vector>

namespace fw::gif {

// A 6 x 7 x 6 colour cube, entry 42r + 6g + b = (51r, G[g], 51b) with the
// green levels G = 0, 43, 85, 128, 170, 213, 255 (green, to which the eye is
// most sensitive, gets the seventh level); then
// the greys 51, 102, 153 and 204, which the cube lacks, as entries 252 to 255.
// Fixed, so every frame reduced this way shares it.
std::vector<Rgb> halftonePalette();

}  // namespace fw::gif
