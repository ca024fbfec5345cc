/*
 * Stores pixels of five depths in one byte buffer and hides their packing behind pixel and
 * setPixel. resize sets the depth, row stride and grey table that the other methods rely on.
 * Single pixel access does no bounds check, while fillRect and draw clip first and then work only
 * on the overlap. The conversions at the end are built from draw and colorAt.
 */
#include "FrameBitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fw {

void FrameBitmap::resize(int width, int height, int bitsPerPixel)
{
    assert(bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 ||
           bitsPerPixel == 32);
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    bpp_ = bitsPerPixel;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, so 16 bytes of which 15 are used.
    stride_ = ((width_ * bpp_ + 31) / 32) * 4;
    data_.assign(size_t(stride_) * height_, 0);
    palette_.clear();
    if (indexed()) {
        const int n = 1 << bpp_;
        palette_.resize(n);
        for (int i = 0; i < n; ++i) {
            // Spreads the entries evenly from black to white: steps of 17 for 16 entries, just 0
            // and 255 for two.
            const auto v = uint8_t(i * 255 / (n - 1));
            palette_[i] = {v, v, v};
        }
    }
}

uint32_t FrameBitmap::pixel(int x, int y) const
{
    const uint8_t* row = scanLine(y);
    switch (bpp_) {
    // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even columns are in the high half of the byte, odd ones in the low half.
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    case 24: { const uint8_t* p = row + x * 3; return makeColor(p[2], p[1], p[0]); }
    default: { const uint8_t* p = row + x * 4; return makeColor(p[2], p[1], p[0]); }
    }
}

void FrameBitmap::setPixel(int x, int y, uint32_t value)
{
    uint8_t* row = scanLine(y);
    switch (bpp_) {
    case 1: {
        const uint8_t mask = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask);
        break;
    }
    case 4:
        row[x >> 1] = (x & 1) ? uint8_t((row[x >> 1] & 0xF0) | (value & 0x0F))
                              : uint8_t((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
        break;
    case 8: row[x] = uint8_t(value); break;
    case 24: {
        uint8_t* p = row + x * 3;
        p[0] = colorB(value); p[1] = colorG(value); p[2] = colorR(value);
        break;
    }
    default: {
        uint8_t* p = row + x * 4;
        // The colour value carries no alpha, so a written pixel becomes opaque; pixels untouched
        // since resize still have alpha 0.
        p[0] = colorB(value); p[1] = colorG(value); p[2] = colorR(value); p[3] = 255;
        break;
    }
    }
}

Color FrameBitmap::colorAt(int x, int y) const
{
    const uint32_t v = pixel(x, y);
    if (!indexed())
        return v;
    // Callers can shorten the table through colorTable(), so an index past its end reads as black.
    if (v >= palette_.size())
        return 0;
    const Rgb& c = palette_[v];
    return makeColor(c.r, c.g, c.b);
}

void FrameBitmap::fill(uint32_t value)
{
    if (empty())
        return;
    if (bpp_ == 8) {
        std::fill(data_.begin(), data_.end(), uint8_t(value));
        return;
    }
    // Packs only the first row pixel by pixel; the others are copies of its bytes.
    for (int x = 0; x < width_; ++x)
        setPixel(x, 0, value);
    for (int y = 1; y < height_; ++y)
        std::memcpy(scanLine(y), scanLine(0), size_t(stride_));
}

void FrameBitmap::fillRect(int x, int y, int w, int h, Color c)
{
    assert(!indexed());
    // Clips to the picture: x = -2 with w = 5 fills columns 0 to 2. A rectangle wholly outside
    // leaves the loops nothing to do.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            setPixel(xx, yy, c);
}

void FrameBitmap::draw(const FrameBitmap& src, int x, int y)
{
    assert(!indexed() && !src.indexed());
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int dstBytes = bpp_ / 8, srcBytes = src.bpp_ / 8;
    for (int yy = y0; yy < y1; ++yy) {
        // Skips the source pixels cut off at the left and top: drawn at x = -3, each row starts at
        // source column 3.
        const uint8_t* s = src.scanLine(yy - y) + size_t(x0 - x) * srcBytes;
        uint8_t* d = scanLine(yy) + size_t(x0) * dstBytes;
        if (dstBytes == srcBytes) {
            // At equal depth the bytes go over as they are, alpha included.
            std::memcpy(d, s, size_t(x1 - x0) * dstBytes);
            continue;
        }
        for (int xx = x0; xx < x1; ++xx, s += srcBytes, d += dstBytes) {
            // Both depths begin with blue, green, red, so only the fourth byte differs: dropped
            // going to 24 bits, set opaque going to 32.
            d[0] = s[0]; d[1] = s[1]; d[2] = s[2];
            if (dstBytes == 4)
                d[3] = 255;
        }
    }
}

FrameBitmap FrameBitmap::converted(int bitsPerPixel) const
{
    assert(!indexed() && (bitsPerPixel == 24 || bitsPerPixel == 32));
    FrameBitmap out(width_, height_, bitsPerPixel);
    out.draw(*this, 0, 0);
    return out;
}

FrameBitmap trueColourCopy(const FrameBitmap& source)
{
    if (source.bitsPerPixel() == 24)
        return source;
    if (source.bitsPerPixel() == 32)
        return source.converted(24);
    // Only indexed sources get here, and draw does not take those, so each pixel is looked up in
    // the table.
    FrameBitmap out(source.width(), source.height(), 24);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            out.setPixel(x, y, source.colorAt(x, y));
    return out;
}

}  // namespace fw
