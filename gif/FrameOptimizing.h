// The per-frame steps of the animation optimiser, shared by OptimizeFrames
// (all frames at once) and TGIFStreamingWriter (frame by frame as they come).
#pragma once

#include "gif/SubImage.h"

namespace fw::gif {

// A frame's transparency flag goes when no pixel shows the transparent index.
// True when it went.
bool DropUnusedTransparency(TGIFSubImage& frame);

// Pixels of `frame` that show what `ref` already shows become transparent.
void MergeAgainst(TGIFSubImage& frame, const TGIFSubImage* ref);

// Shrinks a transparent frame to the rectangle holding its visible pixels;
// a wholly transparent frame is cleared.
void CropToVisible(TGIFSubImage& frame);

// Removes the blocks a player does not need: application, comment and text
// blocks (but the loop block of the first of several frames), and a control
// block that says nothing. True when the frame is then left with nothing to write.
bool RemoveNeedlessBlocks(TGIFSubImage& frame, bool firstOfSeveral, bool single);

}  // namespace fw::gif
