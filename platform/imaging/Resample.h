// Resampling a true-colour picture to a new size with a named filter.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

namespace fw {

enum class ResampleFilter {
    BSpline,   // cubic B-spline: smooth, no ringing
    Lanczos3,  // three-lobed Lanczos: sharp
    None,      // each pixel copies the source pixel at the truncated scaled position
};

// The picture (24 or 32 bits) at width x height, same depth. The two real
// filters run through FFmpeg's scaler, so the LibAV libraries must be
// loaded (fw::libav::load); otherwise std::runtime_error. A picture already
// of that size comes back unchanged.
FrameBitmap resample(const FrameBitmap& picture, int width, int height, ResampleFilter filter);

}  // namespace fw
