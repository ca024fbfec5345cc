// Bringing a frame to the output size with the chosen filter.
#pragma once

#include "app/core/ClipState.h"
#include "platform/bitmap/FrameBitmap.h"
#include "platform/imaging/Resample.h"

namespace fw {

// "Smooth" is the B-spline, "Sharpen" Lanczos-3, "Sawtooth" no filter.
ResampleFilter resampleFilterFor(ResizeFilter filter);

// Makes the picture 24-bit and, when the output size differs from the
// video's (the size it is shown at) or the picture is not stored at that
// size, resamples it to round(outputWidth) x round(outputHeight).
void resizeToOutput(FrameBitmap& picture, int videoWidth, int videoHeight, double outputWidth, double outputHeight,
                    ResampleFilter filter);
// The same with the clip's sizes and filter.
void resizeToOutput(FrameBitmap& picture, const ClipState& clip);

}  // namespace fw
