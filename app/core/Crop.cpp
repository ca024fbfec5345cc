/*
 * Reads and writes crop rectangles as text, checks them against a picture size, cuts the kept
 * pixels out of a frame, and works out rectangles for a ratio or a drag. cropProblem is the test
 * of fit that cropPicture relies on before it touches pixel memory. The functions share no state:
 * a drag is computed from the rectangle it started with.
 */
#include "app/core/Crop.h"

#include "platform/imaging/Resample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace fw {
namespace {

// Digits only, at most six of them: no sign, no spaces, no overflow.
std::optional<int> digitsAt(const std::string& text, size_t& i)
{
    const size_t from = i;
    // Takes up to seven digits so that a seventh is seen and refused here; the largest number let
    // through, 999999, fits the int that std::stoi returns.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - from < 7)
        ++i;
    if (i == from || i - from > 6)
        return std::nullopt;
    return std::stoi(text.substr(from, i - from));
}

}  // namespace

std::optional<CropRect> parseCropText(const std::string& text)
{
    CropRect crop;
    size_t i = 0;
    const auto w = digitsAt(text, i);
    if (!w || i >= text.size() || (text[i] != 'x' && text[i] != 'X'))
        return std::nullopt;
    // Each ++i steps over the separator just checked, so the next number must start right there:
    // "640x360+10+20" gives x 10, y 20, width 640, height 360. A size of 0 still parses;
    // cropProblem judges that.
    const auto h = digitsAt(text, ++i);
    if (!h || i >= text.size() || text[i] != '+')
        return std::nullopt;
    const auto x = digitsAt(text, ++i);
    if (!x || i >= text.size() || text[i] != '+')
        return std::nullopt;
    const auto y = digitsAt(text, ++i);
    if (!y || i != text.size())
        return std::nullopt;
    return CropRect{*x, *y, *w, *h};
}

std::string cropText(const CropRect& crop)
{
    if (!crop.active())
        return {};
    return std::to_string(crop.width) + "x" + std::to_string(crop.height) + "+" + std::to_string(crop.x) + "+" +
           std::to_string(crop.y);
}

std::string cropProblem(const CropRect& crop, int pictureWidth, int pictureHeight)
{
    if (crop.width < kCropSmallest || crop.height < kCropSmallest)
        return "The crop must be at least 2 x 2 pixels.";
    // Summed in 64 bits so that large values cannot overflow past the test. Touching the edge is
    // allowed: x 100 with width 540 fits a 640 picture.
    if (crop.x < 0 || crop.y < 0 || int64_t(crop.x) + crop.width > pictureWidth ||
        int64_t(crop.y) + crop.height > pictureHeight)
        return "The crop " + cropText(crop) + " lies outside the picture (" + std::to_string(pictureWidth) + " x " +
               std::to_string(pictureHeight) + ").";
    return {};
}

void cropPicture(FrameBitmap& picture, const CropRect& crop, int shownWidth, int shownHeight)
{
    if (!crop.active() || !cropProblem(crop, shownWidth, shownHeight).empty())
        return;
    // The copy below counts whole bytes per pixel, which would come to 0 for pixels packed under 8
    // bits.
    if (picture.bitsPerPixel() < 24)
        picture = picture.converted(24);
    if (picture.width() != shownWidth || picture.height() != shownHeight)
        picture = resample(picture, shownWidth, shownHeight, ResampleFilter::Lanczos3);
    const int bytesPerPixel = picture.bitsPerPixel() / 8;
    FrameBitmap part(crop.width, crop.height, picture.bitsPerPixel());
    part.colorTable() = picture.colorTable();
    for (int y = 0; y < crop.height; ++y)
        std::memcpy(part.scanLine(y), picture.scanLine(crop.y + y) + size_t(crop.x) * bytesPerPixel,
                    size_t(crop.width) * bytesPerPixel);
    picture = std::move(part);
}

CropRect centredCrop(double ratio, int pictureWidth, int pictureHeight)
{
    CropRect crop{0, 0, pictureWidth, pictureHeight};
    if (ratio <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return crop;
    // A picture wider than the ratio keeps its height, otherwise its width: 640 x 480 at 16:9
    // becomes 640 x 360 with y 60.
    if (double(pictureWidth) / pictureHeight > ratio)
        crop.width = std::max(kCropSmallest, int(std::lround(pictureHeight * ratio)));
    else
        crop.height = std::max(kCropSmallest, int(std::lround(pictureWidth / ratio)));
    crop.width = std::min(crop.width, pictureWidth);
    crop.height = std::min(crop.height, pictureHeight);
    crop.x = (pictureWidth - crop.width) / 2;
    crop.y = (pictureHeight - crop.height) / 2;
    return crop;
}

}  // namespace fw

namespace fw {
namespace {

bool holds(CropHandle handle, CropHandle side)
{
    switch (side) {
    case CropHandle::Left: return handle == side || handle == CropHandle::TopLeft || handle == CropHandle::BottomLeft;
    case CropHandle::Right: return handle == side || handle == CropHandle::TopRight || handle == CropHandle::BottomRight;
    case CropHandle::Top: return handle == side || handle == CropHandle::TopLeft || handle == CropHandle::TopRight;
    case CropHandle::Bottom:
        return handle == side || handle == CropHandle::BottomLeft || handle == CropHandle::BottomRight;
    default: return false;
    }
}

// Where the rectangle is held along one axis while its size changes:
// 0 its low side, 1 its high side, 0.5 its middle.
double anchorOf(bool lowHeld, bool highHeld) { return lowHeld ? 1 : highHeld ? 0 : 0.5; }

}  // namespace

CropRect dragCrop(const CropRect& start, CropHandle handle, int dx, int dy, double ratio, int pictureWidth,
                  int pictureHeight)
{
    if (handle == CropHandle::None)
        return start;
    if (handle == CropHandle::Move) {
        CropRect moved = start;
        moved.x = std::clamp(start.x + dx, 0, std::max(0, pictureWidth - start.width));
        moved.y = std::clamp(start.y + dy, 0, std::max(0, pictureHeight - start.height));
        return moved;
    }
    int left = start.x, top = start.y, right = start.x + start.width, bottom = start.y + start.height;
    const bool l = holds(handle, CropHandle::Left), r = holds(handle, CropHandle::Right);
    const bool t = holds(handle, CropHandle::Top), b = holds(handle, CropHandle::Bottom);
    // Each clamp keeps the moving side 2 pixels from its opposite and inside the picture.
    // std::clamp needs its low bound not above its high one, so start must already fit the picture
    // and measure at least 2 x 2.
    if (l)
        left = std::clamp(left + dx, 0, right - kCropSmallest);
    if (r)
        right = std::clamp(right + dx, left + kCropSmallest, pictureWidth);
    if (t)
        top = std::clamp(top + dy, 0, bottom - kCropSmallest);
    if (b)
        bottom = std::clamp(bottom + dy, top + kCropSmallest, pictureHeight);
    if (ratio <= 0)
        return {left, top, right - left, bottom - top};

    // The side dragged sets the size; a corner goes by its width.
    double w = right - left, h = bottom - top;
    if (l || r)
        h = w / ratio;
    else
        w = h * ratio;
    const double ax = anchorOf(l, r), ay = anchorOf(t, b);
    // (px, py) is the point that stays still: the opposite side or corner, or the middle along an
    // axis not dragged.
    const double px = start.x + ax * start.width, py = start.y + ay * start.height;
    // About the middle the rectangle grows both ways, so the nearer edge limits it to twice its
    // distance.
    const auto room = [](double anchor, double at, int extent) {
        return anchor == 0 ? extent - at : anchor == 1 ? at : 2 * std::min(at, extent - at);
    };
    const double roomW = room(ax, px, pictureWidth), roomH = room(ay, py, pictureHeight);
    if (w > roomW) {
        w = roomW;
        h = w / ratio;
    }
    // Shrinking for the height only narrows the width further, so the first limit still holds. In
    // a 640 x 480 picture with ratio 1, dragging the right side of a 200 x 200 rectangle at (100,
    // 100) by 300 asks for 500 x 500; the middle at y 200 leaves room for 400, giving 400 x 400 at
    // (100, 0).
    if (h > roomH) {
        h = roomH;
        w = h * ratio;
    }
    CropRect fitted;
    fitted.width = std::max(kCropSmallest, int(std::lround(w)));
    fitted.height = std::max(kCropSmallest, int(std::lround(h)));
    // The position comes from the rounded size; the 2-pixel minimum may have outgrown the room, so
    // position and size are limited once more.
    fitted.x = std::clamp(int(std::lround(px - ax * fitted.width)), 0, std::max(0, pictureWidth - fitted.width));
    fitted.y = std::clamp(int(std::lround(py - ay * fitted.height)), 0, std::max(0, pictureHeight - fitted.height));
    fitted.width = std::min(fitted.width, pictureWidth - fitted.x);
    fitted.height = std::min(fitted.height, pictureHeight - fitted.y);
    return fitted;
}

}  // namespace fw
