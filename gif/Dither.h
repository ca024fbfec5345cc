// The ditherers: each maps the pixels of one raster, row by row, to palette
// indices through a lookup. Rows run serpentine: even rows left to right, odd
// rows right to left; the caller walks each row from Column() in Direction().
//
// They are templates over the lookup so the per-pixel lookup call is inlined
// when the concrete lookup is known; TDitherEngine and friends are the forms
// over any TColorLookup.
#pragma once

#include "gif/ColorLookups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace fw::gif {

// Maps every pixel to the lookup's answer, spreading no error (dkNearest).
template <class Lookup>
class BasicDitherEngine {
public:
    BasicDitherEngine(int width, Lookup& lookup) : width_(width), lookup_(lookup) {}
    virtual ~BasicDitherEngine() = default;

    int Width() const { return width_; }
    int Column() const { return column_; }
    int Direction() const { return direction_; }

    virtual int MapPixel(uint8_t r, uint8_t g, uint8_t b)
    {
        Rgb c;
        const int index = lookup_.NearestIndex(r, g, b, c);
        column_ += direction_;
        return index;
    }

    virtual void EndRow() { turn(); }

protected:
    void turn()
    {
        direction_ = -direction_;
        column_ = direction_ > 0 ? 0 : width_ - 1;
    }

    int width_;
    Lookup& lookup_;
    int column_ = 0;
    int direction_ = 1;
};

// Floyd–Steinberg (7, 3, 5, 1 sixteenths) in integers. One error row per
// channel of width + 2 slots: a pixel in column x uses slot x on left-to-right
// rows and slot x + 2 on right-to-left rows. The error for the pixel ahead
// travels as a carry; the shares for the row below are held back in two
// values and written one slot behind.
template <class Lookup>
class BasicFloydSteinbergDitherer final : public BasicDitherEngine<Lookup> {
public:
    BasicFloydSteinbergDitherer(int width, Lookup& lookup)
        : BasicDitherEngine<Lookup>(width, lookup), errors_(size_t(width + 2) * 3, 0)
    {
    }

    int MapPixel(uint8_t r, uint8_t g, uint8_t b) override
    {
        int* slot = errors_.data() + size_t(position_) * 3;
        Channel red = channels_[0], green = channels_[1], blue = channels_[2];
        const int vr = std::clamp(r + (slot[0] + red.carry + 8) / 16, 0, 255);
        const int vg = std::clamp(g + (slot[1] + green.carry + 8) / 16, 0, 255);
        const int vb = std::clamp(b + (slot[2] + blue.carry + 8) / 16, 0, 255);
        Rgb p;
        const int index = this->lookup_.NearestIndex(uint8_t(vr), uint8_t(vg), uint8_t(vb), p);
        spread(red, slot[0], vr - p.r);
        spread(green, slot[1], vg - p.g);
        spread(blue, slot[2], vb - p.b);
        channels_[0] = red;
        channels_[1] = green;
        channels_[2] = blue;
        position_ += this->direction_;
        this->column_ += this->direction_;
        return index;
    }

    void EndRow() override
    {
        int* slot = errors_.data() + size_t(position_) * 3;  // just past the row's last pixel
        for (int k = 0; k < 3; ++k) {
            slot[k] = channels_[k].holdB;
            channels_[k] = Channel{};
        }
        this->turn();
        position_ = this->direction_ > 0 ? 0 : this->width_ + 1;
    }

private:
    struct Channel {
        int carry = 0, holdA = 0, holdB = 0;
    };

    // A zero error leaves the slot and the held shares as they are (and the
    // carry 0). Selects rather than a branch, which noisy pictures mispredict.
    static void spread(Channel& ch, int& slot, int e)
    {
        const bool moved = e != 0;
        slot = moved ? ch.holdB + 3 * e : slot;
        ch.holdB = moved ? ch.holdA + 5 * e : ch.holdB;
        ch.holdA = moved ? e : ch.holdA;
        ch.carry = 7 * e;
    }
    std::vector<int> errors_;  // slot-major: red, green, blue of slot 0, then of slot 1 ...
    Channel channels_[3];
    int position_ = 0;
};

// Stucki (divisor 42) over three error rows per channel of width + 4 slots:
// the pixel in column x uses slot x + 2, and the two slots either side of the
// row absorb the shares falling outside it.
template <class Lookup>
class BasicStuckiDitherer final : public BasicDitherEngine<Lookup> {
public:
    BasicStuckiDitherer(int width, Lookup& lookup) : BasicDitherEngine<Lookup>(width, lookup)
    {
        for (auto& row : rows_)
            row.assign(size_t(width + 4) * 3, 0);
    }

    int MapPixel(uint8_t r, uint8_t g, uint8_t b) override
    {
        const int d = this->direction_ * 3;  // one slot, in array elements
        const int at = position_ * 3;
        const int c[3] = {r, g, b};
        int v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = std::clamp(c[k] + (rows_[0][at + k] + 21) / 42, 0, 255);
        Rgb p;
        const int index = this->lookup_.NearestIndex(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), p);
        const int chosen[3] = {p.r, p.g, p.b};
        int* row0 = rows_[0].data() + at;
        int* row1 = rows_[1].data() + at;
        int* row2 = rows_[2].data() + at;
        for (int k = 0; k < 3; ++k) {
            const int e = v[k] - chosen[k];
            if (e == 0)
                continue;
            row0[k + d] += 8 * e;
            row0[k + 2 * d] += 4 * e;
            row1[k - 2 * d] += 2 * e;
            row1[k - d] += 4 * e;
            row1[k] += 8 * e;
            row1[k + d] += 4 * e;
            row1[k + 2 * d] += 2 * e;
            row2[k - 2 * d] += e;
            row2[k - d] += 2 * e;
            row2[k] += 4 * e;
            row2[k + d] += 2 * e;
            row2[k + 2 * d] += e;
        }
        position_ += this->direction_;
        this->column_ += this->direction_;
        return index;
    }

    void EndRow() override
    {
        std::fill(rows_[0].begin(), rows_[0].end(), 0);
        std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
        this->turn();
        position_ = this->direction_ > 0 ? 2 : this->width_ + 1;
    }

private:
    // Current row, next, the one after; slot-major like the Floyd–Steinberg row.
    std::array<std::vector<int>, 3> rows_;
    int position_ = 2;
};

using TDitherEngine = BasicDitherEngine<TColorLookup>;
using TFloydSteinbergDitherer = BasicFloydSteinbergDitherer<TColorLookup>;
using TStuckiDitherer = BasicStuckiDitherer<TColorLookup>;

}  // namespace fw::gif
