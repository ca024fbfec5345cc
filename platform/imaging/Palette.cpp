#include "platform/imaging/Palette.h"

#include <algorithm>

#include "gif/ColorReduction.h"
#include "platform/imaging/Quantizer.h"

namespace fw::imaging {

namespace {
// Repacks an 8-bit reduction result at 1 or 4 bits with the first n entries.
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
}  // namespace

FrameBitmap toTrueColor(const FrameBitmap& picture)
{
    return gif::trueColourCopy(picture);
}

FrameBitmap toMonochrome(const FrameBitmap& picture, gif::TDitherKind dither)
{
    const FrameBitmap raster = gif::ReduceToPalette(picture, gif::rdMonochrome, dither, 8);
    return packIndexed(raster, 1, 2);
}

FrameBitmap toDepth(const FrameBitmap& picture, int depth)
{
    if (depth == 24)
        return toTrueColor(picture);
    if (picture.bitsPerPixel() == depth)
        return picture;
    if (depth == 1)
        return toMonochrome(picture, gif::dkNearest);
    // A palette made for the picture, dithered so that 16 colours still show smooth shading.
    FrameBitmap raster = quantizePicture(picture, 1 << depth, true);
    const size_t used = std::max<size_t>(2, raster.colorTable().size());
    raster.colorTable().resize(used);
    if (depth == 8)
        return raster;
    return packIndexed(raster, depth, used);
}

}  // namespace fw::imaging
