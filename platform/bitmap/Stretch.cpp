/*
 * Scales in two stages. First it works out, once per destination column and row, which two source
 * samples to mix and how much of the second to take. Then each output byte is blended across in
 * the upper and lower source rows, and those two results are blended down.
 */
#include "platform/bitmap/Stretch.h"

#include <cassert>
#include <vector>

namespace fw {

namespace {
struct Tap {
    int index;     // first source sample
    int next;      // second source sample (clamped to the edge)
    uint32_t frac; // weight of the second sample, 0..65535
};

std::vector<Tap> taps(int srcSize, int dstSize)
{
    std::vector<Tap> out(static_cast<size_t>(dstSize));
    // 16.16 step between samples, in 64 bits so that large sizes do not overflow. From 5 to 8
    // pixels it is (4 << 16) / 8 = 32768, so i = 3 lands at 1.5: index 1, frac 32768.
    const int64_t step = dstSize > 0 ? (int64_t(srcSize - 1) << 16) / dstSize : 0;
    for (int i = 0; i < dstSize; ++i) {
        const int64_t pos = step * i;
        const int index = int(pos >> 16);
        // Positions stay below the last sample, so the clamp matters for a source one pixel wide
        // or high, where index + 1 would be outside.
        out[size_t(i)] = {index, index + 1 < srcSize ? index + 1 : index, uint32_t(pos & 0xFFFF)};
    }
    return out;
}
}  // namespace

FrameBitmap stretchBilinear(const FrameBitmap& src, int dstWidth, int dstHeight)
{
    assert(!src.indexed());
    FrameBitmap dst(dstWidth, dstHeight, src.bitsPerPixel());
    // An empty source has no rows to sample, so the result stays zero-filled.
    if (src.empty() || dst.empty())
        return dst;
    const int bytes = src.bitsPerPixel() / 8;
    const auto xs = taps(src.width(), dstWidth);
    const auto ys = taps(src.height(), dstHeight);
    for (int y = 0; y < dstHeight; ++y) {
        const Tap ty = ys[size_t(y)];
        const uint8_t* r0 = src.scanLine(ty.index);
        const uint8_t* r1 = src.scanLine(ty.next);
        uint8_t* out = dst.scanLine(y);
        for (int x = 0; x < dstWidth; ++x) {
            const Tap tx = xs[size_t(x)];
            const uint8_t* a = r0 + tx.index * bytes;
            const uint8_t* b = r0 + tx.next * bytes;
            const uint8_t* c = r1 + tx.index * bytes;
            const uint8_t* d = r1 + tx.next * bytes;
            for (int k = 0; k < bytes; ++k) {
                // The shift rounds down, but frac is below 65536, so the result stays between the
                // two samples and fits a byte: 100 and 50 at half weight give 75.
                const int top = a[k] + int(((b[k] - a[k]) * int64_t(tx.frac)) >> 16);
                const int bottom = c[k] + int(((d[k] - c[k]) * int64_t(tx.frac)) >> 16);
                out[x * bytes + k] = uint8_t(top + int(((bottom - top) * int64_t(ty.frac)) >> 16));
            }
        }
    }
    return dst;
}

}  // namespace fw
