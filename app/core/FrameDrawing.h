// Showing a decoded frame on the display with the chosen effect.
#pragma once

#include <string>

#include "platform/bitmap/FrameBitmap.h"

namespace fw {

// Fills the canvas black and draws the frame on it, fitted and centred,
// scaled bilinearly, with the preview variant of the effect. The frame is
// fitted in the proportions of shownWidth x shownHeight (the video's shown
// size, which a frame of non-square samples differs from), or its own when
// those are 0. The frame itself takes the scaled size and picture (keeping
// its depth). A frame or canvas with no pixels leaves both as they are.
void drawFrameWithEffect(FrameBitmap& canvas, FrameBitmap& frame, const std::string& effectName, int shownWidth = 0,
                         int shownHeight = 0);

}  // namespace fw
