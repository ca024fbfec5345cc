#include "app/core/OutputResize.h"

#include "app/core/Rounding.h"

namespace fw {

ResampleFilter resampleFilterFor(ResizeFilter filter)
{
    switch (filter) {
    case ResizeFilter::Smooth: return ResampleFilter::BSpline;
    case ResizeFilter::Sawtooth: return ResampleFilter::None;
    case ResizeFilter::Sharpen: break;
    }
    return ResampleFilter::Lanczos3;
}

void resizeToOutput(FrameBitmap& picture, int videoWidth, int videoHeight, double outputWidth, double outputHeight,
                    ResampleFilter filter)
{
    if (picture.bitsPerPixel() != 24)
        picture = picture.converted(24);
    // A picture stored narrower or wider than shown (non-square samples) is
    // stretched here too, in the same single pass as the resize.
    if (picture.width() == videoWidth && picture.height() == videoHeight && videoWidth == outputWidth &&
        videoHeight == outputHeight)
        return;
    picture = resample(picture, int(roundHalfEven(outputWidth)), int(roundHalfEven(outputHeight)), filter);
}

void resizeToOutput(FrameBitmap& picture, const ClipState& clip)
{
    resizeToOutput(picture, clip.pictureWidth(), clip.pictureHeight(), clip.outputWidth, clip.outputHeight,
                   resampleFilterFor(clip.resizeFilter));
}

}  // namespace fw
