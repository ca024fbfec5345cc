#include "app/core/OutputResize.h"

#include <cmath>

namespace fw {

ResampleFilter resampleFilterForItem(int item)
{
    switch (item) {
    case 0: return ResampleFilter::BSpline;
    case 2: return ResampleFilter::None;
    default: return ResampleFilter::Lanczos3;
    }
}

void resizeToOutput(FrameBitmap& picture, int videoWidth, int videoHeight, double outputWidth, double outputHeight,
                    ResampleFilter filter)
{
    if (picture.bitsPerPixel() != 24)
        picture = picture.converted(24);
    if (videoWidth == outputWidth && videoHeight == outputHeight)
        return;
    // Halves round to even, as everywhere in the program.
    picture = resample(picture, int(std::nearbyint(outputWidth)), int(std::nearbyint(outputHeight)), filter);
}

}  // namespace fw
