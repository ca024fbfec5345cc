/*
 * Edits a table of at most 256 colours kept in a fixed array, of which the first count_ slots are
 * live. Appending, removing and clearing drop SortedByUse, the flag that decides which end a
 * search starts from.
 */
#include "gif/ColorMap.h"

#include "gif/GIFTypes.h"

#include <algorithm>

namespace fw::gif {

int TGIFColorMap::BitsPerPixel() const
{
    if (count_ == 0)
        return 0;
    int b = 1;
    // Five colours give b = 3, since 4 < 5 <= 8; a single colour still takes 1 bit.
    while ((1 << b) < count_)
        ++b;
    return b;
}

int TGIFColorMap::AppendColor(const Rgb& c)
{
    if (count_ >= MaxColors)
        throw GIFException(msg::ColorTableOverflow);
    colors_[size_t(count_)] = c;
    SortedByUse = false;
    return count_++;
}

int TGIFColorMap::FindColor(const Rgb& c) const
{
    if (SortedByUse) {
        for (int i = 0; i < count_; ++i)
            if (colors_[size_t(i)] == c)
                return i;
    } else {
        // With duplicates, this direction returns the highest matching index, the loop above the
        // lowest.
        for (int i = count_ - 1; i >= 0; --i)
            if (colors_[size_t(i)] == c)
                return i;
    }
    return -1;
}

int TGIFColorMap::FindOrAppendColor(const Rgb& c)
{
    const int i = FindColor(c);
    return i >= 0 ? i : AppendColor(c);
}

void TGIFColorMap::RemoveColor(int index)
{
    if (index < 0 || index >= count_)
        throw GIFException(msg::InvalidColorIndex);
    // Later entries slide down one slot, so an index above the removed one now names a different
    // colour.
    std::copy(colors_.begin() + index + 1, colors_.begin() + count_, colors_.begin() + index);
    --count_;
    SortedByUse = false;
}

void TGIFColorMap::Clear()
{
    count_ = 0;
    SortedByUse = false;
}

void TGIFColorMap::SetColors(const Rgb* colors, int count)
{
    if (count > MaxColors)
        throw GIFException(msg::ColorTableOverflow);
    std::copy(colors, colors + count, colors_.begin());
    count_ = std::max(0, count);
}

}  // namespace fw::gif
