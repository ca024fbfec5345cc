// Colour lookups: each maps a true colour to an index of its palette and
// returns that entry's colour. The ditherers call them once per pixel.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <vector>

namespace fw::gif {

class TColorLookup {
public:
    virtual ~TColorLookup() = default;
    // Index of the entry chosen for (r, g, b); its colour goes to out.
    virtual int NearestIndex(uint8_t r, uint8_t g, uint8_t b, Rgb& out) = 0;
};

// Black (0) and white (1), split at half of the weighted sum.
class TMonochromeLookup final : public TColorLookup {
public:
    int NearestIndex(uint8_t r, uint8_t g, uint8_t b, Rgb& out) override
    {
        const int index = lumaSum(r, g, b) > 32512 ? 1 : 0;
        const auto v = uint8_t(index * 255);
        out = {v, v, v};
        return index;
    }
};

// 256 greys, entry i = (i, i, i).
class TGrayScaleLookup final : public TColorLookup {
public:
    int NearestIndex(uint8_t r, uint8_t g, uint8_t b, Rgb& out) override
    {
        const auto v = uint8_t(lumaSum(r, g, b) >> 8);
        out = {v, v, v};
        return v;
    }
};

// The 6 x 6 x 6 web cube, entry 36r + 6g + b = (51r, 51g, 51b). The +3 makes
// a channel step up a little early: 48 is already step 1.
class TNetscapeColorLookup final : public TColorLookup {
public:
    int NearestIndex(uint8_t r, uint8_t g, uint8_t b, Rgb& out) override
    {
        const int sr = (r + 3) / 51, sg = (g + 3) / 51, sb = (b + 3) / 51;
        out = {uint8_t(51 * sr), uint8_t(51 * sg), uint8_t(51 * sb)};
        return 36 * sr + 6 * sg + sb;
    }
};

// Any palette of up to 256 entries, with a cache of one answer per 5-bit
// colour cell. A cell keeps the first answer it got, so later colours of the
// same cell share it even when another entry lies nearer: results depend on
// the order colours are looked up in. That is how the program has always
// mapped frames, and the cache is what makes it fast.
class TFastColorLookup final : public TColorLookup {
public:
    explicit TFastColorLookup(const std::vector<Rgb>& palette);

    int NearestIndex(uint8_t r, uint8_t g, uint8_t b, Rgb& out) override
    {
        const int cell = ((b >> 3) << 10) | ((g >> 3) << 5) | (r >> 3);
        int index = cache_[cell];
        if (index < 0) {
            if (palette_.empty()) {
                out = {};
                return 0;
            }
            index = search(r, g, b);
            cache_[cell] = int16_t(index);
        }
        out = palette_[index];
        return index;
    }

    int count() const { return int(palette_.size()); }

private:
    int search(int r, int g, int b) const;

    // The palette sorted by red, for the search, with where each red value
    // starts in that order.
    struct Entry {
        int16_t r, g, b, index;
    };
    std::vector<Rgb> palette_;
    std::vector<Entry> byRed_;
    int16_t firstWithRed_[257];
    std::vector<int16_t> cache_;  // 32768 cells, -1 while unanswered
};

}  // namespace fw::gif
