// Palettes made by libimagequant: one palette for a whole series of pictures
// (the histogram of all of them), or one for a single picture, and pictures
// remapped to it with or without its dithering.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <memory>
#include <vector>

struct liq_attr;
struct liq_color;
struct liq_histogram;
struct liq_result;

namespace fw::imaging {

// Remaps pictures to a palette made by a Quantizer. Each has libimagequant
// state of its own, so several can work on their own threads; all give the
// same pixels for the same picture.
class Remapper {
public:
    ~Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    const std::vector<Rgb>& palette() const { return palette_; }
    // The picture as an 8-bit raster whose table is the palette.
    FrameBitmap remap(const FrameBitmap& picture, bool dither);

private:
    friend class Quantizer;
    Remapper(liq_attr* attr, const std::vector<liq_color>& colours);

    liq_attr* attr_ = nullptr;
    liq_result* result_ = nullptr;
    std::vector<Rgb> palette_;
};

class Quantizer {
public:
    explicit Quantizer(int maxColours);
    ~Quantizer();
    Quantizer(const Quantizer&) = delete;
    Quantizer& operator=(const Quantizer&) = delete;

    // Counts the picture's colours into the histogram (any depth): the
    // first kWholePictures whole, the ones after from every other row.
    void addPicture(const FrameBitmap& picture);
    static constexpr int kWholePictures = 16;
    // Makes the palette from every picture added so far; throws when none was.
    void makePalette();
    // The palette, at most maxColours entries; empty before makePalette.
    const std::vector<Rgb>& palette() const;
    // The picture as an 8-bit raster whose table is the palette.
    FrameBitmap remap(const FrameBitmap& picture, bool dither);
    // Another remapper to the palette, for another thread.
    std::unique_ptr<Remapper> remapper() const;

private:
    liq_attr* attr_ = nullptr;
    liq_histogram* histogram_ = nullptr;
    int pictures_ = 0;                // counted so far
    std::vector<liq_color> colours_;  // the palette as made
    std::unique_ptr<Remapper> own_;
};

// A palette made for one picture of an animation from the pixels that change
// in it: pixels marked still (expected to keep the colour the picture before
// left on screen) take none of its colours. Made on any thread.
class FramePalette {
public:
    // `still` has a byte per pixel, rows from the top; nonzero marks still.
    FramePalette(const FrameBitmap& picture, const std::vector<uint8_t>& still, int maxColours);
    ~FramePalette();
    FramePalette(const FramePalette&) = delete;
    FramePalette& operator=(const FramePalette&) = delete;

    // The picture as an 8-bit raster whose table is the palette; the pixels
    // marked kept take no part and get `keptIndex`, an entry past the
    // palette's colours (maxColours must leave room for it).
    FrameBitmap remap(const FrameBitmap& picture, const std::vector<uint8_t>& kept, bool dither, int& keptIndex);

private:
    liq_attr* attr_ = nullptr;
    liq_result* result_ = nullptr;
};

// The picture reduced to a palette of its own of at most maxColours colours:
// an 8-bit raster whose table holds just that palette.
FrameBitmap quantizePicture(const FrameBitmap& picture, int maxColours, bool dither);

}  // namespace fw::imaging
