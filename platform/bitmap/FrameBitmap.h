// The picture type every frame, thumbnail and output image is held in.
// Rows are stored top-down, each padded to a multiple of 4 bytes (as device
// independent bitmaps are), so writers can hand rows out unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

using std::size_t;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 0x00RRGGBB, the form colours are given in throughout the program.
using Color = uint32_t;
constexpr Color makeColor(uint8_t r, uint8_t g, uint8_t b) { return (Color(r) << 16) | (Color(g) << 8) | b; }
constexpr uint8_t colorR(Color c) { return uint8_t(c >> 16); }
constexpr uint8_t colorG(Color c) { return uint8_t(c >> 8); }
constexpr uint8_t colorB(Color c) { return uint8_t(c); }

class FrameBitmap {
public:
    FrameBitmap() = default;
    FrameBitmap(int width, int height, int bitsPerPixel) { resize(width, height, bitsPerPixel); }

    // Allocates a zero-filled picture; 1, 4, 8, 24 or 32 bits per pixel.
    // Indexed formats get a grey colour table of 2^bits entries.
    void resize(int width, int height, int bitsPerPixel);

    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bpp_; }
    int stride() const { return stride_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    bool indexed() const { return bpp_ <= 8; }

    // Row y counted from the top; true colour is blue, green, red (, alpha).
    uint8_t* scanLine(int y) { return data_.data() + size_t(y) * stride_; }
    const uint8_t* scanLine(int y) const { return data_.data() + size_t(y) * stride_; }
    uint8_t* bits() { return data_.data(); }
    const uint8_t* bits() const { return data_.data(); }
    size_t byteSize() const { return data_.size(); }

    std::vector<Rgb>& colorTable() { return palette_; }
    const std::vector<Rgb>& colorTable() const { return palette_; }

    // Pixel access in either form: for indexed pictures the value is the
    // index, for true colour the 0x00RRGGBB colour.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);
    // The colour of a pixel whatever the format (indexed ones through the table).
    Color colorAt(int x, int y) const;

    // Fills the whole picture: an index for indexed formats, a colour otherwise.
    void fill(uint32_t value);
    // Fills a rectangle (clipped) with a colour; true-colour pictures only.
    void fillRect(int x, int y, int w, int h, Color c);

    // Copies the other picture whole (size, format, table, pixels).
    void assign(const FrameBitmap& other) { *this = other; }
    // Draws a true-colour picture with its top-left corner at (x, y),
    // clipped to this picture; both must be 24 or 32 bits.
    void draw(const FrameBitmap& src, int x, int y);
    // Converts to another true-colour depth (24 <-> 32); alpha becomes 255.
    FrameBitmap converted(int bitsPerPixel) const;

    friend bool operator==(const FrameBitmap&, const FrameBitmap&) = default;

private:
    int width_ = 0, height_ = 0, bpp_ = 24, stride_ = 0;
    std::vector<uint8_t> data_;
    std::vector<Rgb> palette_;
};

// A 24-bit copy of any raster, indexed ones through their colour table.
FrameBitmap trueColourCopy(const FrameBitmap& source);

// 77·R + 150·G + 29·B: the luminance weights the black-and-white and grey
// reductions share (they sum to 256).
constexpr int lumaSum(int r, int g, int b) { return 77 * r + 150 * g + 29 * b; }

}  // namespace fw
