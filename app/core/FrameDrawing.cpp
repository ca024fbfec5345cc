#include "app/core/FrameDrawing.h"

#include "app/core/Effects.h"
#include "app/core/FitRect.h"
#include "platform/bitmap/Stretch.h"

namespace fw {

void drawFrameWithEffect(FrameBitmap& canvas, FrameBitmap& frame, const std::string& effectName, int shownWidth,
                         int shownHeight)
{
    // A canvas without pixels has no size to fit into (and would divide by zero).
    if (frame.empty() || canvas.empty())
        return;
    const Rect clip{0, 0, canvas.width(), canvas.height()};
    const bool shownGiven = shownWidth > 0 && shownHeight > 0;
    const Rect fitted = fitRect(shownGiven ? shownWidth : frame.width(), shownGiven ? shownHeight : frame.height(), clip);
    canvas.fillRect(clip.left, clip.top, clip.width(), clip.height(), 0);
    frame = stretchBilinear(frame, fitted.width(), fitted.height());
    applyEffect(frame, effectName, EffectVariant::Preview);
    canvas.draw(frame, fitted.left, fitted.top);
}

}  // namespace fw
