#include "gif/ColorLookups.h"

#include <algorithm>
#include <cstdlib>

namespace fw::gif {

TFastColorLookup::TFastColorLookup(const std::vector<Rgb>& palette)
    : palette_(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), 256)),
      cache_(32768, int16_t(-1))
{
    for (int i = 0; i < count(); ++i)
        byRed_.push_back({palette_[i].r, palette_[i].g, palette_[i].b, int16_t(i)});
    std::stable_sort(byRed_.begin(), byRed_.end(), [](const Entry& a, const Entry& b) { return a.r < b.r; });
    int at = 0;
    for (int red = 0; red <= 256; ++red) {
        while (at < count() && byRed_[at].r < red)
            ++at;
        firstWithRed_[red] = int16_t(at);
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
// wins a tie. The red difference alone bounds the sum, so the search walks
// out from r in red order both ways and stops where that bound passes the
// best distance found: the same answer as trying every entry, for a fraction
// of the work.
int TFastColorLookup::search(int r, int g, int b) const
{
    int best = 196608, bestIndex = 0;
    auto consider = [&](const Entry& e) {
        const int d = std::abs(r - e.r) + std::abs(g - e.g) + std::abs(b - e.b);
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    const int start = firstWithRed_[r];
    for (int j = start; j < count() && byRed_[j].r - r <= best; ++j)
        consider(byRed_[j]);
    for (int j = start - 1; j >= 0 && r - byRed_[j].r <= best; --j)
        consider(byRed_[j]);
    return bestIndex;
}

}  // namespace fw::gif
