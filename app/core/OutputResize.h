// Bringing a frame to the output size with the chosen filter.
#pragma once

#include "platform/bitmap/FrameBitmap.h"
#include "platform/imaging/Resample.h"

namespace fw {

// The filter of the "Interpolation Option for resize" items:
// 0 "Smooth" (B-spline), 1 "Sharpen" (Lanczos-3), 2 "Sawtooth" (none).
ResampleFilter resampleFilterForItem(int item);

// Makes the picture 24-bit and, when the output size differs from the
// video's, resamples it to round(outputWidth) x round(outputHeight).
void resizeToOutput(FrameBitmap& picture, int videoWidth, int videoHeight, double outputWidth, double outputHeight,
                    ResampleFilter filter);

}  // namespace fw
