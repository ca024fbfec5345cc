// The frame strip's selection and the preview's walk through it. The
// selection is the run of records from rangeFirstIndex to rangeLastIndex of
// the frame list, exactly the records marked in range; the strip can grow it
// into the records the grab read before and after the range, and shrink it
// down to two frames.
#pragma once

#include "app/core/FrameList.h"
#include "app/core/PlayOrder.h"

#include <cstdint>

namespace fw {

inline constexpr const char* kAddingMessage =
    "You can not keep adding frames. If you want to add more frames, \rplease back to main interface to set time length.";
inline constexpr const char* kRemovingMessage = "You can not delete the last two frames.";

struct StripChange {
    enum Message { None, Adding, Removing } message = None;
    bool refresh = false;  // the strip is laid out again and the preview restarts
};

// `count` is 1 or 10: the one-frame and ten-frame buttons.
StripChange addAtStart(FrameList& list, int count);
StripChange removeAtStart(FrameList& list, int count);
StripChange addAtEnd(FrameList& list, int count);
StripChange removeAtEnd(FrameList& list, int count);

// Cycle list items and the passes after which the preview stops (0: never).
int previewPassLimit(int cycleItem);

struct PreviewTick {
    int64_t show = -1;  // the record to draw, -1 for none
    bool stop = false;  // the passes are done: the preview stops on its last frame
    bool last = false;  // `show` ends the pass: it stays up for the end pause
};

// One tick of the preview: the in-range record at place previewIndex of the
// order the file plays in, or the end of a pass.
PreviewTick previewTick(const FrameList& list, const PlayOrder& order, int32_t& previewIndex, int32_t& previewCycles,
                        int cycleItem);

}  // namespace fw
