// Small rasters for the colour tests: built from colours, read back as indices.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace fw::gif::test {

// A 24-bit raster (or 32-bit) from rows of 0xRRGGBB colours, top row first.
inline FrameBitmap rasterOf(const std::vector<std::vector<Color>>& rows, int bpp = 24)
{
    const int height = int(rows.size());
    const int width = height ? int(rows[0].size()) : 0;
    FrameBitmap b(width, height, bpp);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, rows[y][x]);
    return b;
}

inline FrameBitmap flat(int width, int height, Color c, int bpp = 24)
{
    FrameBitmap b(width, height, bpp);
    b.fill(c);
    return b;
}

// The indices of an 8-bit raster, one string per row, e.g. "1 0 1 0".
inline std::vector<std::string> indexRows(const FrameBitmap& b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x)
            row += (x ? " " : "") + std::to_string(b.pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

inline Color colorOf(const Rgb& c) { return makeColor(c.r, c.g, c.b); }

}  // namespace fw::gif::test
