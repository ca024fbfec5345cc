#include "gif/ColorLookups.h"

#include <algorithm>
#include <cstdlib>

namespace fw::gif {

TFastColorLookup::TFastColorLookup(const std::vector<Rgb>& palette)
    : palette_(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), 256)),
      cache_(32768, int16_t(-1))
{
    for (const Rgb& c : palette_) {
        reds_.push_back(c.r);
        greens_.push_back(c.g);
        blues_.push_back(c.b);
    }
    // A palette colour's own cell answers with the first entry lying in it.
    for (int i = 0; i < count(); ++i) {
        const Rgb& c = palette_[i];
        int16_t& cell = cache_[((c.b >> 3) << 10) | ((c.g >> 3) << 5) | (c.r >> 3)];
        if (cell < 0)
            cell = int16_t(i);
    }
}

// The entry with the smallest sum of channel differences; the lowest index
// wins a tie. Distances first, then their minimum, then its first place:
// three plain loops the compiler vectorises.
int TFastColorLookup::search(int r, int g, int b) const
{
    const int n = count();
    int16_t distance[256];
    for (int i = 0; i < n; ++i)
        distance[i] = int16_t(std::abs(r - reds_[i]) + std::abs(g - greens_[i]) + std::abs(b - blues_[i]));
    int16_t best = distance[0];
    for (int i = 1; i < n; ++i)
        best = std::min(best, distance[i]);
    int index = 0;
    while (distance[index] != best)
        ++index;
    return index;
}

}  // namespace fw::gif
