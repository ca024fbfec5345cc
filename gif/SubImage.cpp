/*
 * Keeps a frame's place, size and pixel buffer in step with each other and with the image that
 * owns it. The position and size setters check the value, store it and then have the image grow
 * its screen, and a changed size also replaces the pixels, so the size must be set before pixels
 * are filled in. Crop and Clear write the fields directly and so pass by both the check and the
 * screen. Which colour table applies is worked out afresh on each call.
 */
#include "gif/SubImage.h"

#include "gif/GIFImage.h"

#include <cstring>
#include <utility>

namespace fw::gif {

namespace {
// Positions and sizes are 16-bit fields in the file.
int checkedField(int value)
{
    if (value < 0 || value > 0xFFFF)
        throw GIFException(msg::ImageTooLarge);
    return value;
}
}  // namespace

TGIFSubImage::TGIFSubImage(TGIFImage& image) : LocalColorMap(*this), image_(&image) {}

TGIFSubImage::~TGIFSubImage()
{
    // The control block's destructor looks at this frame, so go first.
    ExtensionBlocks.Clear();
}

void TGIFSubImage::SetLeft(int left)
{
    left_ = checkedField(left);
    image_->GrowScreenToCover(*this);
}

void TGIFSubImage::SetTop(int top)
{
    top_ = checkedField(top);
    image_->GrowScreenToCover(*this);
}

void TGIFSubImage::SetWidth(int width)
{
    width = checkedField(width);
    // Setting the width it already has keeps the pixels; only a real change wipes them.
    if (width != width_) {
        width_ = width;
        resizePixels();
    }
    image_->GrowScreenToCover(*this);
}

void TGIFSubImage::SetHeight(int height)
{
    height = checkedField(height);
    if (height != height_) {
        height_ = height;
        resizePixels();
    }
    image_->GrowScreenToCover(*this);
}

void TGIFSubImage::resizePixels()
{
    // Widened before multiplying, since 65535 x 65535 does not fit an int.
    PixelData.assign(size_t(width_) * size_t(height_), 0);
}

const TGIFColorMap& TGIFSubImage::ActiveColorMap() const
{
    if (LocalColorMap.Empty() && !image_->GlobalColorMap().Empty())
        return image_->GlobalColorMap();
    return LocalColorMap;
}

TGIFColorMap& TGIFSubImage::ActiveColorMap()
{
    // as_const picks the const overload; without it this would call itself without end.
    return const_cast<TGIFColorMap&>(std::as_const(*this).ActiveColorMap());
}

bool TGIFSubImage::UsesGlobalColorMap() const
{
    // Compares addresses, not colours: a local table equal to the global one still counts as
    // local, and with both empty the answer is false.
    return &ActiveColorMap() == &image_->GlobalColorMap();
}

int TGIFSubImage::TransparentIndexOrNone() const
{
    return HasTransparency && ControlExtension ? ControlExtension->TransparentIndex() : -1;
}

void TGIFSubImage::Crop(int x, int y, int w, int h)
{
    std::vector<uint8_t> kept(size_t(w) * size_t(h));
    // The rectangle must lie inside the frame. Offsets use the old width_, so the fields change
    // only after the copy: in a frame 10 wide, a crop at (2, 3) starts reading at 3 * 10 + 2 = 32.
    for (int row = 0; row < h; ++row)
        std::memcpy(kept.data() + size_t(row) * w, PixelData.data() + size_t(y + row) * width_ + x, size_t(w));
    PixelData = std::move(kept);
    left_ += x;
    top_ += y;
    width_ = w;
    height_ = h;
    CachedBitmap.reset();
}

void TGIFSubImage::Clear()
{
    // First here too, while the rest of the frame is still intact for the control block's
    // destructor.
    ExtensionBlocks.Clear();
    LocalColorMap.Clear();
    PixelData.clear();
    width_ = height_ = 0;
    HasTransparency = false;
    ControlExtension = nullptr;
    CachedBitmap.reset();
}

}  // namespace fw::gif
