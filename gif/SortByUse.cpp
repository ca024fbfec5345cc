// Ordering a colour table by how often its colours are used.
#include "gif/GIFImage.h"
#include "gif/QuickSort.h"

#include <vector>

namespace fw::gif {

namespace {

struct TUse {
    uint32_t count;
    int index;
};

// The frames are those whose pixels index into the table.
void sortTableByUse(TGIFColorMap& map, const std::vector<TGIFSubImage*>& frames)
{
    const int n = map.ColorCount();
    if (n <= 1)
        return;
    map.SortedByUse = true;

    uint32_t counts[256] = {};
    for (const TGIFSubImage* f : frames)
        for (uint8_t p : f->PixelData)
            ++counts[p];

    std::vector<TUse> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = {counts[i], i};
    QuickSort(order.data(), 0, n - 1, [](const TUse& a, const TUse& b) { return a.count > b.count; });

    bool identity = true;
    for (int k = 0; k < n && identity; ++k)
        identity = order[size_t(k)].index == k;
    if (identity)
        return;

    // Indices outside the table (which a valid frame never holds) stay as they are.
    uint8_t newIndex[256];
    for (int i = 0; i < 256; ++i)
        newIndex[i] = uint8_t(i);
    Rgb sorted[256];
    int used = n;
    for (int k = 0; k < n; ++k) {
        newIndex[order[size_t(k)].index] = uint8_t(k);
        sorted[k] = map[order[size_t(k)].index];
        if (order[size_t(k)].count == 0 && used == n)
            used = k;
    }
    for (TGIFSubImage* f : frames) {
        for (uint8_t& p : f->PixelData)
            p = newIndex[p];
        if (f->HasTransparency && f->ControlExtension)
            f->ControlExtension->SetTransparentIndex(newIndex[f->ControlExtension->TransparentIndex()]);
    }
    map.SetColors(sorted, used);
}

}  // namespace

void TGIFLocalColorMap::SortByUse()
{
    sortTableByUse(*this, {&frame_});
}

void TGIFGlobalColorMap::SortByUse()
{
    std::vector<TGIFSubImage*> frames;
    for (int i = 0; i < image_.Frames.Count(); ++i)
        if (image_.Frames[i].UsesGlobalColorMap())
            frames.push_back(&image_.Frames[i]);
    sortTableByUse(*this, frames);
}

}  // namespace fw::gif
