// The part of the picture that is kept: a rectangle in the video's displayed
// pixels (after turning and stretching), before the output size applies.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <optional>
#include <string>

namespace fw {

struct CropRect {
    int x = 0, y = 0, width = 0, height = 0;  // width 0: the whole picture

    bool active() const { return width > 0 && height > 0; }
    friend bool operator==(const CropRect&, const CropRect&) = default;
};

inline constexpr int kCropSmallest = 2;

// "WxH+X+Y", as the converter and "Setup.ini" take it; none when malformed.
std::optional<CropRect> parseCropText(const std::string& text);
// "WxH+X+Y", or "" for no crop.
std::string cropText(const CropRect& crop);
// Why the rectangle does not fit a picture of that size, or "" when it does.
std::string cropProblem(const CropRect& crop, int pictureWidth, int pictureHeight);

// The size the picture has once cropped: the rectangle's, or the whole picture's.
inline int croppedWidth(const CropRect& crop, int pictureWidth) { return crop.active() ? crop.width : pictureWidth; }
inline int croppedHeight(const CropRect& crop, int pictureHeight) { return crop.active() ? crop.height : pictureHeight; }

// Cuts the rectangle out of a picture shown at shownWidth x shownHeight; a
// picture stored at another size (non-square samples) is first stretched to
// it, so the rectangle means the pixels the user saw. A rectangle that does
// not fit leaves the picture whole.
void cropPicture(FrameBitmap& picture, const CropRect& crop, int shownWidth, int shownHeight);

// The aspect choices of the crop rectangle: width / height, 0 for free and
// -1 for the video's own.
struct CropAspect {
    const char* caption;
    double ratio;
};
inline constexpr CropAspect kCropAspects[] = {{"Free", 0},     {"Video", -1},   {"1:1", 1.0},
                                              {"4:3", 4.0 / 3}, {"16:9", 16.0 / 9}, {"9:16", 9.0 / 16}};

// The largest rectangle of `ratio` (width / height) that fits the picture,
// centred; the whole picture for a ratio of 0 or less.
CropRect centredCrop(double ratio, int pictureWidth, int pictureHeight);

}  // namespace fw

namespace fw {

// What a press on the crop rectangle takes hold of.
enum class CropHandle { None, Move, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The rectangle `start` after its handle was dragged by (dx, dy) picture
// pixels: moved whole, or the sides held resized, never outside the picture
// nor below 2 x 2. With a ratio (width / height, 0 for free) the other side
// follows: from the opposite corner for a corner, about the middle for a side.
CropRect dragCrop(const CropRect& start, CropHandle handle, int dx, int dy, double ratio, int pictureWidth,
                  int pictureHeight);

}  // namespace fw
