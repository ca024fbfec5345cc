// Generated true-colour rasters for the engine's tests.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <random>

namespace fw::gif::test {

inline FrameBitmap Gradient(int w, int h, int shift = 0)
{
    FrameBitmap b(w, h, 24);
    // Dividing by at least 1 keeps one-pixel sides valid. Red wraps with the shift: at width 64
    // and shift 8, the last column gives 263 & 255 = 7.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, makeColor(uint8_t((x * 255 / std::max(1, w - 1) + shift) & 255),
                                       uint8_t(y * 255 / std::max(1, h - 1)), uint8_t((x + y + shift) * 3)));
    return b;
}

inline FrameBitmap Noise(int w, int h, unsigned seed)
{
    // A fixed seed gives the same picture on every run.
    std::mt19937 rng(seed);
    FrameBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rng() & 0xFFFFFF);
    return b;
}

inline FrameBitmap Flat(int w, int h, Color c)
{
    FrameBitmap b(w, h, 24);
    b.fill(c);
    return b;
}

// Blocks of `count` distinct colours, starting at colour number `first`.
inline FrameBitmap ColourBlocks(int w, int h, int first, int count)
{
    FrameBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For 30 by 20 pixels, first 150 and count 200, each colour fills three pixels and the
            // last one is 150 + 199 = 349.
            const int k = first + (y * w + x) * count / (w * h);
            // Numbers 256 apart share red and blue; green, 5 against 95, tells them apart.
            b.setPixel(x, y, makeColor(uint8_t(k * 37), uint8_t((k >> 8) * 90 + 5), uint8_t(k)));
        }
    return b;
}

}  // namespace fw::gif::test
