// One frame of a GIF image: position, size, optional local colour table,
// extension blocks and one colour index per pixel.
#pragma once

#include "gif/ColorMap.h"
#include "gif/Extensions.h"
#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fw::gif {

class TGIFImage;

class TGIFSubImage {
public:
    explicit TGIFSubImage(TGIFImage& image);
    ~TGIFSubImage();
    TGIFSubImage(const TGIFSubImage&) = delete;
    TGIFSubImage& operator=(const TGIFSubImage&) = delete;

    TGIFImage& Image() const { return *image_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Setting position or size grows the logical screen to cover the frame;
    // a new size also gives fresh zero-filled pixels.
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    bool Empty() const { return PixelData.empty() || width_ == 0 || height_ == 0; }

    // The local table when it has colours, else the global one when that has
    // colours, else the (empty) local table.
    const TGIFColorMap& ActiveColorMap() const;
    TGIFColorMap& ActiveColorMap();
    bool UsesGlobalColorMap() const;

    // The transparent index while the frame has transparency, else -1.
    int TransparentIndexOrNone() const;

    // Keeps only the rectangle (x, y, w, h) of the pixels and moves the frame
    // by (x, y); the logical screen is left alone.
    void Crop(int x, int y, int w, int h);
    // Extension blocks, table, pixels, size, transparency and cached raster.
    void Clear();

    bool Interlaced = false;
    TGIFLocalColorMap LocalColorMap;
    std::vector<uint8_t> PixelData;  // Width x Height, rows from the top
    TGIFExtensionList ExtensionBlocks;
    bool HasTransparency = false;
    TGIFGraphicControlExtension* ControlExtension = nullptr;
    // The raster the frame was imported from (or reduced to).
    std::unique_ptr<FrameBitmap> CachedBitmap;

private:
    friend class TGIFImage;
    void resizePixels();

    TGIFImage* image_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace fw::gif
