/*
 * Converts a picture to the depth a writer needs. toDepth chooses the way: a true-colour copy, a
 * black-and-white threshold, or a palette from the quantizer, whose 8-bit result packIndexed
 * repacks when fewer bits are wanted.
 */
#include "platform/imaging/Palette.h"

#include <algorithm>

#include "platform/imaging/Quantizer.h"

namespace fw::imaging {

// The raster has to hold one byte per pixel, and its table at least `entries` colours.
FrameBitmap packIndexed(const FrameBitmap& raster, int bits, size_t entries)
{
    FrameBitmap out(raster.width(), raster.height(), bits);
    for (int y = 0; y < raster.height(); ++y) {
        const uint8_t* row = raster.scanLine(y);
        for (int x = 0; x < raster.width(); ++x)
            out.setPixel(x, y, row[x]);
    }
    out.colorTable().assign(raster.colorTable().begin(), raster.colorTable().begin() + long(entries));
    return out;
}

FrameBitmap toTrueColor(const FrameBitmap& picture)
{
    return trueColourCopy(picture);
}

FrameBitmap toMonochrome(const FrameBitmap& picture)
{
    const FrameBitmap source = trueColourCopy(picture);
    FrameBitmap out(source.width(), source.height(), 1);
    const int bytes = source.bitsPerPixel() / 8;
    for (int y = 0; y < source.height(); ++y) {
        // The step follows the copy's real pixel size, and p starts afresh on each row, so row
        // padding is not read as pixels.
        const uint8_t* p = source.scanLine(y);
        for (int x = 0; x < source.width(); ++x, p += bytes)
            out.setPixel(x, y, lumaSum(p[2], p[1], p[0]) > 32512 ? 1 : 0);
    }
    out.colorTable() = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    return out;
}

FrameBitmap toDepth(const FrameBitmap& picture, int depth)
{
    if (depth == 24)
        return toTrueColor(picture);
    // Tested before the 1-bit case, so a picture that already has 1 bit keeps its own table, which
    // need not be black, white.
    if (picture.bitsPerPixel() == depth)
        return picture;
    if (depth == 1)
        return toMonochrome(picture);
    // A palette made for the picture, dithered so that 16 colours still show smooth shading.
    FrameBitmap raster = quantizePicture(picture, 1 << depth, true);
    // A picture of one colour still gets a table of 2 entries. The upper bound comes from the
    // quantizer's limit: 1 << 4 = 16 entries for 4 bits.
    const size_t used = std::max<size_t>(2, raster.colorTable().size());
    raster.colorTable().resize(used);
    if (depth == 8)
        return raster;
    return packIndexed(raster, depth, used);
}

}  // namespace fw::imaging
