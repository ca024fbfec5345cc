#include "app/core/FrameDrawing.h"

#include "app/core/Effects.h"
#include "app/core/FitRect.h"
#include "platform/bitmap/Stretch.h"

namespace fw {

void drawFrameWithEffect(FrameBitmap& canvas, FrameBitmap& frame, const std::string& effectName)
{
    // A canvas without pixels has no size to fit into (and would divide by zero).
    if (frame.empty() || canvas.empty())
        return;
    const Rect clip{0, 0, canvas.width(), canvas.height()};
    const Rect fitted = fitRect(frame.width(), frame.height(), clip);
    canvas.fillRect(clip.left, clip.top, clip.width(), clip.height(), 0);
    frame = stretchBilinear(frame, fitted.width(), fitted.height());
    applyEffect(frame, effectName, EffectVariant::Preview);
    canvas.draw(frame, fitted.left, fitted.top);
}

}  // namespace fw
