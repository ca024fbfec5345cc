#pragma once

namespace fw {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The display fitting rule: the largest rectangle of the picture's
// proportions inside `target`, centred, leaving equal bars on two sides.
Rect fitRect(int pictureWidth, int pictureHeight, const Rect& target);

}  // namespace fw
