#include "app/core/Effects.h"

#include <algorithm>
#include <cassert>
#include <random>
#include <vector>

#include "gif/ColorReduction.h"

namespace fw {

namespace {
uint8_t clampByte(int v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

// Calls f(blue, green, red) for every pixel.
template <typename F>
void forEachPixel(FrameBitmap& p, F f)
{
    const int bytes = p.bitsPerPixel() / 8;
    for (int y = 0; y < p.height(); ++y) {
        uint8_t* row = p.scanLine(y);
        for (int x = 0; x < p.width(); ++x)
            f(row[x * bytes], row[x * bytes + 1], row[x * bytes + 2]);
    }
}

// Calls f(channel value&) for the three colour bytes of every pixel.
template <typename F>
void forEachChannel(FrameBitmap& p, F f)
{
    forEachPixel(p, [&](uint8_t& b, uint8_t& g, uint8_t& r) {
        f(b);
        f(g);
        f(r);
    });
}

void blackWhite(FrameBitmap& p)
{
    // The engine's two-colour reduction decides black or white.
    const FrameBitmap reduced = gif::ReduceToPalette(p, gif::rdMonochrome, gif::dkNearest, 8);
    const int bytes = p.bitsPerPixel() / 8;
    for (int y = 0; y < p.height(); ++y) {
        const uint8_t* index = reduced.scanLine(y);
        uint8_t* row = p.scanLine(y);
        for (int x = 0; x < p.width(); ++x)
            std::fill_n(row + x * bytes, 3, index[x] ? 255 : 0);
    }
}

void emboss(FrameBitmap& p)
{
    const int bytes = p.bitsPerPixel() / 8;
    for (int y = 0; y < p.height(); ++y) {
        uint8_t* row = p.scanLine(y);
        for (int x = 0; x + 1 < p.width(); ++x)
            for (int k = 0; k < 3; ++k)
                row[x * bytes + k] = uint8_t((row[(x + 1) * bytes + k] + 255 - row[x * bytes + k]) >> 1);
        if (p.width() > 0)
            std::fill_n(row + (p.width() - 1) * bytes, 3, 127);
    }
}

// One in-place pass over the four diagonal neighbours at distance d: rows
// from the bottom up, left to right, so the row below already holds this
// pass's values and the row above the old ones. combine(own, sum) gives the
// new channel value.
template <typename Combine>
void diagonalPass(FrameBitmap& p, int d, Combine combine)
{
    const int w = p.width(), h = p.height(), bytes = p.bitsPerPixel() / 8;
    std::vector<int> left(static_cast<size_t>(w)), right(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        left[size_t(x)] = std::max(x - d, 0) * bytes;
        right[size_t(x)] = std::min(x + d, w - 1) * bytes;
    }
    for (int y = h - 1; y >= 0; --y) {
        uint8_t* row = p.scanLine(y);
        const uint8_t* below = p.scanLine(std::min(y + d, h - 1));
        const uint8_t* above = p.scanLine(std::max(y - d, 0));
        for (int x = 0; x < w; ++x) {
            const int l = left[size_t(x)], r = right[size_t(x)];
            for (int k = 0; k < 3; ++k) {
                const int sum = below[l + k] + below[r + k] + above[l + k] + above[r + k];
                row[x * bytes + k] = combine(row[x * bytes + k], sum);
            }
        }
    }
}

// A xorshift generator: noise needs speed per pixel, not strong randomness.
// The high bits of a 32-bit draw scaled onto 50 values give -25..24.
int noiseValue()
{
    static uint32_t state = std::random_device{}() | 1u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return int((uint64_t(state) * 50) >> 32) - 25;
}
}  // namespace

void applyEffect(FrameBitmap& picture, const std::string& effectName, EffectVariant variant)
{
    if (picture.empty())
        return;
    assert(!picture.indexed());
    FrameBitmap& p = picture;
    const std::string& e = effectName;
    if (e == "Black/White") {
        blackWhite(p);
    } else if (e == "GrayScale" && variant == EffectVariant::Output) {
        forEachPixel(p, [](uint8_t& b, uint8_t& g, uint8_t& r) {
            b = g = r = uint8_t((21 * r + 71 * g + 8 * b) / 100);
        });
    } else if (e == "GrayScale") {
        auto level = [](int c) { return (c * 22102) >> 16; };
        forEachPixel(p, [&](uint8_t& b, uint8_t& g, uint8_t& r) {
            b = g = r = uint8_t(level(r) + level(g) + level(b));
        });
    } else if (e == "Emboss") {
        emboss(p);
    } else if (e == "Invert") {
        forEachChannel(p, [](uint8_t& c) { c = uint8_t(255 - c); });
    } else if (e == "Blur") {
        for (int d = 1; d <= 3; ++d)
            diagonalPass(p, d, [](int, int sum) { return uint8_t(sum >> 2); });
    } else if (e == "Sharpen") {
        diagonalPass(p, 1, [](int own, int sum) { return clampByte((10 * own - sum) / 6); });
    } else if (e == "Noise") {
        forEachPixel(p, [](uint8_t& b, uint8_t& g, uint8_t& r) {
            const int n = noiseValue();
            b = clampByte(b + n);
            g = clampByte(g + n);
            r = clampByte(r + n);
        });
    } else if (e == "Brighten") {
        // The picture blended onto itself in screen mode.
        forEachChannel(p, [](uint8_t& c) { c = uint8_t(255 - (((255 - c) * (255 - c)) >> 8)); });
    } else if (e == "Red") {
        forEachPixel(p, [](uint8_t& b, uint8_t& g, uint8_t&) { b = g = 0; });
    } else if (e == "Green") {
        forEachPixel(p, [](uint8_t& b, uint8_t&, uint8_t& r) { b = r = 0; });
    } else if (e == "Blue") {
        forEachPixel(p, [](uint8_t&, uint8_t& g, uint8_t& r) { g = r = 0; });
    }
}

}  // namespace fw
