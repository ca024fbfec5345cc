// The TV wall: a grid of frames composed into one picture.
#pragma once

#include <string>

#include "app/core/ClipState.h"
#include "platform/bitmap/FrameBitmap.h"

namespace fw {

struct WallGeometry {
    double outputWidth = 0, outputHeight = 0;  // one cell
    int rows = 5, cols = 5;
    double space = 8;  // white gap between cells and around the edge
};

// The clip's output size and wall choices.
WallGeometry wallGeometryOf(const ClipState& clip);

class TVWall {
public:
    enum class Placement {
        Full,      // the wall was already full: the run leaves its loop
        Placed,    // the frame is on the wall; nothing to write yet
        WriteNow,  // the wall is full or the run's last frame is on it: write wall()
    };

    // Builds the white wall for a run and returns the run's total, lowered
    // to the number of cells. False (with the reason in error) when the wall
    // would be too large to hold in memory.
    bool setUpWall(const WallGeometry& geometry, int& total, std::string* error = nullptr);

    // Places the next processed frame; lastFrame tells whether it is the
    // run's last (the output number has reached the total).
    Placement placeOnWall(const FrameBitmap& picture, bool lastFrame);

    const FrameBitmap& wall() const { return wall_; }

private:
    WallGeometry g_;
    FrameBitmap wall_;
    int cellX_ = 0, cellY_ = 0, row_ = 1, column_ = 1;
};

}  // namespace fw
