/*
 * Turns a raster into an 8-bit indexed one by passing each pixel to a ditherer, which asks a
 * lookup for a palette index. ReduceToPalette chooses palette and lookup from the method; a source
 * that is not 24 or 32 bits deep is first copied to true colour and the call starts again. The
 * lookup type is a template parameter down to the pixel loop, so three fixed palettes get lookups
 * of their own and the rest share TFastColorLookup. The table written to the result must list
 * colours in the order the lookup numbers them.
 */
#include "gif/ColorReduction.h"

#include "gif/Dither.h"
#include "gif/HalftonePalette.h"
#include "gif/Octree.h"

#include <algorithm>

namespace fw::gif {

namespace {

const std::vector<Rgb> kSystem20 = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

std::vector<Rgb> greys(std::initializer_list<int> levels)
{
    std::vector<Rgb> out;
    for (int v : levels)
        out.push_back({uint8_t(v), uint8_t(v), uint8_t(v)});
    return out;
}

IndexedRaster newIndexedRaster(int width, int height, const std::vector<Rgb>& palette)
{
    // Only failures to allocate the result are translated; a std::bad_alloc from a ditherer's
    // error rows passes through as it is.
    try {
        IndexedRaster out(width, height, 8);
        std::vector<Rgb>& table = out.colorTable();
        // Filling all 256 entries gives every byte value a colour: after a 20-colour palette,
        // entries 20 to 255 are black.
        table.assign(256, Rgb{});
        std::copy_n(palette.begin(), std::min<size_t>(palette.size(), 256), table.begin());
        return out;
    } catch (const std::bad_alloc&) {
        throw GIFOutOfMemory();
    }
}

// Walks each row from the ditherer's current column in its direction, so the
// order pixels meet the lookup (and its cache) is the serpentine one.
template <class Ditherer>
void mapRows(const FrameBitmap& source, Ditherer& ditherer, IndexedRaster& out)
{
    const int width = source.width();
    const int bytes = source.bitsPerPixel() / 8;
    for (int y = 0; y < source.height(); ++y) {
        const uint8_t* in = source.scanLine(y);
        uint8_t* indices = out.scanLine(y);
        // MapPixel advances Column(), so the loop ends when it steps off an edge, at width or at
        // -1. A width of 3 visits 0, 1, 2 on the first row and 2, 1, 0 on the next.
        for (int x = ditherer.Column(); x >= 0 && x < width; x = ditherer.Column()) {
            const uint8_t* p = in + size_t(x) * bytes;
            // Bytes lie in blue, green, red order; the fourth byte of a 32-bit pixel is not read.
            indices[x] = uint8_t(ditherer.MapPixel(p[2], p[1], p[0]));
        }
        // Brings the column back into range for the next row; without it the loop above would end
        // at once on every later row.
        ditherer.EndRow();
    }
}

template <class Lookup>
void mapPixels(const FrameBitmap& source, Lookup& lookup, TDitherKind dither, IndexedRaster& out)
{
    const int width = source.width();
    switch (dither) {
    case dkNearest: {
        BasicDitherEngine<Lookup> ditherer(width, lookup);
        mapRows(source, ditherer, out);
        break;
    }
    case dkFloydSteinberg: {
        BasicFloydSteinbergDitherer<Lookup> ditherer(width, lookup);
        mapRows(source, ditherer, out);
        break;
    }
    case dkStucki: {
        BasicStuckiDitherer<Lookup> ditherer(width, lookup);
        mapRows(source, ditherer, out);
        break;
    }
    default:
        break;  // not built: the result stays all index 0
    }
}

template <class Lookup>
IndexedRaster reduceWith(const FrameBitmap& source, Lookup& lookup, const std::vector<Rgb>& palette,
                         TDitherKind dither)
{
    IndexedRaster out = newIndexedRaster(source.width(), source.height(), palette);
    if (!palette.empty())
        mapPixels(source, lookup, dither, out);
    return out;
}

template <class Lookup>
IndexedRaster reduceWithFixed(const FrameBitmap& source, TReductionMethod method, TDitherKind dither)
{
    // The lookup is built without a palette while the table comes from methodPalette, so both must
    // number the colours alike.
    Lookup lookup;
    return reduceWith(source, lookup, methodPalette(method), dither);
}

bool readableAsIs(const FrameBitmap& source)
{
    return source.bitsPerPixel() == 24 || source.bitsPerPixel() == 32;
}

}  // namespace

std::vector<Rgb> methodPalette(TReductionMethod method)
{
    switch (method) {
    case rdSystem20: return kSystem20;
    case rdHalftone256: return halftonePalette();
    case rdSystemGray4: return greys({0, 128, 192, 255});
    case rdMonochrome: return greys({0, 255});
    case rdGrayScale256: {
        std::vector<Rgb> out(256);
        for (int i = 0; i < 256; ++i)
            out[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        return out;
    }
    case rdWebCube216: {
        std::vector<Rgb> out;
        // Blue varies fastest, so the index is 36r + 6g + b: r = 5, g = 0, b = 2 is entry 182,
        // {255, 0, 102}.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    out.push_back({uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)});
        return out;
    }
    default: return {};
    }
}

IndexedRaster ReduceWithPalette(const FrameBitmap& source, const std::vector<Rgb>& palette, TDitherKind dither)
{
    // The copy is 24-bit, so the second call passes this test and the recursion is one level deep.
    if (!readableAsIs(source))
        return ReduceWithPalette(trueColourCopy(source), palette, dither);
    TFastColorLookup lookup(palette);
    return reduceWith(source, lookup, palette, dither);
}

FrameBitmap ReduceToPalette(const FrameBitmap& source, TReductionMethod method, TDitherKind dither, int quantizeBits)
{
    if (method == rdNone)
        return trueColourCopy(source);
    // Done before the switch because the fixed lookups and the octree read the source directly.
    if (!readableAsIs(source))
        return ReduceToPalette(trueColourCopy(source), method, dither, quantizeBits);
    switch (method) {
    case rdMonochrome: return reduceWithFixed<TMonochromeLookup>(source, method, dither);
    case rdGrayScale256: return reduceWithFixed<TGrayScaleLookup>(source, method, dither);
    case rdWebCube216: return reduceWithFixed<TNetscapeColorLookup>(source, method, dither);
    case rdOctree:
        // A quantizeBits of 5 asks for 32 colours, 12 is held to 8 and asks for 256, and 0 or less
        // asks for one.
        return ReduceWithPalette(source, BuildOctreePalette(source, 1 << std::clamp(quantizeBits, 0, 8)), dither);
    default: return ReduceWithPalette(source, methodPalette(method), dither);
    }
}

}  // namespace fw::gif
