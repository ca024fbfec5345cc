// Colour tables of a GIF image: the global one of the logical screen and one
// optional local table per frame.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <array>

namespace fw::gif {

class TGIFImage;
class TGIFSubImage;

class TGIFColorMap {
public:
    static constexpr int MaxColors = 256;

    virtual ~TGIFColorMap() = default;

    int ColorCount() const { return count_; }
    bool Empty() const { return count_ == 0; }
    const Rgb& operator[](int index) const { return colors_[size_t(index)]; }
    const Rgb* Colors() const { return colors_.data(); }

    // 0 for an empty table, else the smallest b >= 1 with 2^b >= ColorCount.
    int BitsPerPixel() const;

    // Appends at the end and returns the new index; a 257th colour throws.
    int AppendColor(const Rgb& c);
    // Exact match or -1; a table sorted by use is searched from the most used
    // entry, an unsorted one from the newest.
    int FindColor(const Rgb& c) const;
    int FindOrAppendColor(const Rgb& c);
    void RemoveColor(int index);
    void Clear();
    // Replaces the whole table (as a frequency sort or a merge produces it).
    void SetColors(const Rgb* colors, int count);

    bool SortedByUse = false;

    // Sorts the entries by how many pixels use them, rewrites those pixels and
    // drops colours no pixel uses (see the optimiser).
    virtual void SortByUse() = 0;

private:
    std::array<Rgb, MaxColors> colors_{};
    int count_ = 0;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFImage& image) : image_(image) {}
    void SortByUse() override;

private:
    TGIFImage& image_;
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage& frame) : frame_(frame) {}
    void SortByUse() override;

private:
    TGIFSubImage& frame_;
};

}  // namespace fw::gif
