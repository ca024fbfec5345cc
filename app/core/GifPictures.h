// A GIF's images as a viewer shows them, read back by giflib: what fitting
// compares with the frames to measure what a setting costs in quality.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <vector>

namespace fw {

// One 24-bit picture of the whole screen per image, each drawn over the
// screen the image before left (its disposal applied). Empty when the bytes
// are no readable GIF.
std::vector<FrameBitmap> shownPictures(const std::vector<uint8_t>& gif);

}  // namespace fw
