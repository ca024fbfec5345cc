// Colour reduction: a true-colour raster to an 8-bit raster of at most 256
// colours, through a palette, a lookup and a ditherer.
#pragma once

#include "gif/ColorLookups.h"
#include "gif/Dither.h"
#include "gif/GIFTypes.h"
#include "platform/bitmap/FrameBitmap.h"

#include <new>
#include <vector>

namespace fw::gif {

// 8 bits per pixel with a colour table of exactly 256 entries: the palette in
// order, then black. Pixel indices stay below the palette's own size.
using IndexedRaster = fw::FrameBitmap;

// Running out of memory for a reduction's result; still a std::bad_alloc.
class GIFOutOfMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "Failed to allocate memory for GIF DIB"; }
};

// rdNone gives a 24-bit copy of the source; every other method an
// IndexedRaster. The source is read as 24-bit (24 or 32 bits per pixel;
// indexed sources through their colour table). quantizeBits sets the octree
// palette to 2^quantizeBits colours and is held to 0..8, the sizes a GIF
// colour table can take. Dither kinds not built here leave every pixel 0.
fw::FrameBitmap ReduceToPalette(const fw::FrameBitmap& source, TReductionMethod method, TDitherKind dither,
                                int quantizeBits);

// Maps the source onto any palette of up to 256 entries through a
// TFastColorLookup and the ditherer; an empty palette leaves every pixel 0.
IndexedRaster ReduceWithPalette(const fw::FrameBitmap& source, const std::vector<fw::Rgb>& palette,
                                TDitherKind dither);

// The fixed palette of a method, in index order; empty for rdNone and rdOctree.
std::vector<fw::Rgb> methodPalette(TReductionMethod method);

}  // namespace fw::gif
