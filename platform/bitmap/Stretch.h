#pragma once

#include "platform/bitmap/FrameBitmap.h"

namespace fw {

// Bilinear scaling in 16.16 fixed point, without keeping proportions:
// destination column x samples source column x * (srcWidth - 1) / dstWidth
// (rows likewise). True-colour sources only; the result keeps the depth.
FrameBitmap stretchBilinear(const FrameBitmap& src, int dstWidth, int dstHeight);

}  // namespace fw
