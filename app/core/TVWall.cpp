/*
 * Composes frames into one grid picture, row by row from the top left. setUpWall checks the size,
 * allocates the wall and puts the cell cursor back at the start, so it must succeed before
 * placeOnWall is used. Each placement draws at the cursor and moves it on, and its result tells
 * the caller when to write or stop.
 */
#include "app/core/TVWall.h"

#include <cmath>

#include "app/core/Rounding.h"

namespace fw {

namespace {
int roundEven(double v)
{
    return int(roundHalfEven(v));
}

// Beyond this the wall could not be allocated or written by any format
// (rows and columns may each be set up to 10000).
constexpr double kMaxSide = 65535;
constexpr double kMaxPixels = 256.0 * 1024 * 1024;
}  // namespace

WallGeometry wallGeometryOf(const ClipState& clip)
{
    return {double(clip.outputWidth), double(clip.outputHeight), clip.wallRows, clip.wallCols, double(clip.wallSpace)};
}

bool TVWall::setUpWall(const WallGeometry& geometry, int& total, std::string* error)
{
    g_ = geometry;
    // There is one gap more than there are cells: 5 columns of 320 with a space of 8 make 1600 +
    // 48 = 1648.
    const double width = std::nearbyint(g_.outputWidth * g_.cols + (g_.cols + 1) * g_.space);
    const double height = std::nearbyint(g_.outputHeight * g_.rows + (g_.rows + 1) * g_.space);
    // Compared as doubles, before the casts to int could overflow. The pixel limit is needed too,
    // as 60000 x 60000 passes both side limits.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        if (error)
            *error = "The TV wall of " + std::to_string(int64_t(width)) + " x " + std::to_string(int64_t(height)) +
                     " pixels is too large";
        wall_ = FrameBitmap();
        return false;
    }
    wall_.resize(int(width), int(height), 24);
    wall_.fill(makeColor(255, 255, 255));
    cellX_ = cellY_ = roundEven(g_.space);
    row_ = column_ = 1;
    const int cells = roundEven(double(g_.rows) * g_.cols);
    // A total below the cell count stays, and the cells left over remain white.
    if (total >= cells)
        total = cells;
    return true;
}

TVWall::Placement TVWall::placeOnWall(const FrameBitmap& picture, bool lastFrame)
{
    if (row_ > g_.rows)
        return Placement::Full;
    wall_.draw(picture, cellX_, cellY_);
    cellX_ += roundEven(g_.outputWidth + g_.space);
    ++column_;
    if (column_ > g_.cols) {
        column_ = 1;
        ++row_;
        cellX_ = roundEven(g_.space);
        cellY_ += roundEven(g_.outputHeight + g_.space);
    }
    return row_ > g_.rows || lastFrame ? Placement::WriteNow : Placement::Placed;
}

}  // namespace fw
