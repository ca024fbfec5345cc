// The grabbed frames: one small thumbnail per taken frame, in decode order.
// A record's index is the image's identity: record i is the image the sampling
// rule has due at dueUs(i), which generation finds again by the same rule.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <vector>

namespace fw {

// A thumbnail is 100 pixels wide and as high as the output window's strip;
// the frame fills it but for a 1-pixel black frame on the top and left and
// wider bars on the right and bottom.
constexpr int kThumbnailWidth = 100;
constexpr int kThumbnailPictureWidth = 95;
constexpr int kStripHeight = 75;

struct FrameRecord {
    FrameBitmap thumbnail;
    bool inRange = false;  // drawn in the strip, previewed and written
};

struct FrameList {
    std::vector<FrameRecord> records;

    // The list state the grab leaves for the strip and for generation.
    int64_t rangeFirstIndex = 0;
    int64_t rangeLastIndex = -1;
    int64_t listFloorIndex = 0;
    int64_t listCeilingIndex = -1;
    int32_t shownFrameCount = 0;
    bool grabCancelled = false;
    // Set when the clip ended before the range's last image was due: where
    // its last frame ends, and how many images of the range it lacks.
    int64_t clipEndUs = -1;
    int32_t imagesMissing = 0;

    int64_t count() const { return int64_t(records.size()); }
    // Empties the list (the state stays for the next grab to set).
    void clear() { records.clear(); }
};

}  // namespace fw
