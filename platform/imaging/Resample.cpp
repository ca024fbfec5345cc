/*
 * Sends a resize down one of three paths: an equal size returns the picture as it is; the None
 * filter, an empty picture or a size that is not positive goes to a plain pixel copy; the rest
 * goes through FFmpeg's scaler. The filtered path splits the interleaved pixels into one grey
 * plane per byte, scales each plane on its own and weaves the results back together. All callers
 * share one scaler context, so filtered resizes run one at a time.
 */
#include "platform/imaging/Resample.h"

#include <cassert>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/decoder/LibAV.h"

namespace fw {

namespace {
FrameBitmap resampleNearest(const FrameBitmap& src, int width, int height)
{
    FrameBitmap dst(width, height, src.bitsPerPixel());
    if (src.empty() || dst.empty())
        return dst;
    const int bytes = src.bitsPerPixel() / 8;
    std::vector<int> columns(static_cast<size_t>(width));
    // Byte offset of the source pixel for each output column, worked out once for all rows. The
    // product is taken in 64 bits so that it cannot overflow, and truncation keeps the result
    // below the source width: from 5 pixels to 3, columns 0, 1 and 2 read pixels 0, 1 and 3.
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = int(int64_t(x) * src.width() / width) * bytes;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src.scanLine(int(int64_t(y) * src.height() / height));
        uint8_t* out = dst.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < bytes; ++k)
                out[x * bytes + k] = in[columns[size_t(x)] + k];
    }
    return dst;
}

// One channel as a plane, the form the scaler takes without any colour
// conversion (grey in, grey out), rows padded for its vector code.
struct Plane {
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> data;
    // The stride is the width rounded up to a multiple of 64: 100 pixels take 128 bytes, 64 stay
    // 64.
    Plane(int w, int h) : width(w), height(h), stride((w + 63) & ~63), data(size_t(stride) * size_t(h)) {}
    uint8_t* row(int y) { return data.data() + size_t(y) * size_t(stride); }
};

// The scaler context is kept between frames of the same sizes and filter.
// It lives for the whole run (never freed: the libraries may be gone by exit).
class Scaler {
public:
    void scale(ResampleFilter filter, Plane& in, Plane& out)
    {
        const libav::Api& av = libav::api();
        double bspline[2] = {1.0, 0.0};  // bicubic with B = 1, C = 0
        double lanczos[2] = {3.0, 0.0};  // three lobes
        const bool isBSpline = filter == ResampleFilter::BSpline;
        // Hands back the same context when sizes, flags and parameters match the last call;
        // otherwise it frees the old one, so the returned pointer must replace it. After a refusal
        // the member is null and the next call starts afresh.
        context_ = av.sws_getCachedContext(context_, in.width, in.height, AV_PIX_FMT_GRAY8, out.width, out.height,
                                           AV_PIX_FMT_GRAY8,
                                           (isBSpline ? SWS_BICUBIC : SWS_LANCZOS) | SWS_ACCURATE_RND,
                                           nullptr, nullptr, isBSpline ? bspline : lanczos);
        if (!context_)
            throw std::runtime_error("The scaler refused the picture size");
        const uint8_t* src[4] = {in.data.data(), nullptr, nullptr, nullptr};
        uint8_t* dst[4] = {out.data.data(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {in.stride, 0, 0, 0};
        const int dstStride[4] = {out.stride, 0, 0, 0};
        av.sws_scale(context_, src, srcStride, 0, in.height, dst, dstStride);
    }

private:
    SwsContext* context_ = nullptr;
};

FrameBitmap resampleFiltered(const FrameBitmap& src, int width, int height, ResampleFilter filter)
{
    if (!libav::loaded())
        throw std::runtime_error("The LibAV libraries are not loaded: cannot resample");
    // Held for the whole resize: the context is static, and one context must not scale on two
    // threads at once.
    static std::mutex lock;
    static Scaler scaler;
    const std::lock_guard<std::mutex> hold(lock);

    FrameBitmap dst(width, height, src.bitsPerPixel());
    const int bytes = src.bitsPerPixel() / 8;
    Plane in(src.width(), src.height()), out(width, height);
    // One pass per byte of the pixel, three or four in all. The passes share sizes and filter, so
    // they share the context too, and both planes are simply overwritten.
    for (int c = 0; c < bytes; ++c) {
        // Alpha of 32-bit pictures is scaled like the colours.
        for (int y = 0; y < src.height(); ++y) {
            const uint8_t* s = src.scanLine(y) + c;
            uint8_t* p = in.row(y);
            for (int x = 0; x < src.width(); ++x)
                p[x] = s[x * bytes];
        }
        scaler.scale(filter, in, out);
        for (int y = 0; y < height; ++y) {
            const uint8_t* p = out.row(y);
            uint8_t* d = dst.scanLine(y) + c;
            for (int x = 0; x < width; ++x)
                d[x * bytes] = p[x];
        }
    }
    return dst;
}
}  // namespace

FrameBitmap resample(const FrameBitmap& picture, int width, int height, ResampleFilter filter)
{
    // Bytes of an indexed picture are table positions; blending them would give unrelated colours.
    assert(!picture.indexed());
    if (width == picture.width() && height == picture.height())
        return picture;
    if (filter == ResampleFilter::None || picture.empty() || width <= 0 || height <= 0)
        return resampleNearest(picture, width, height);
    return resampleFiltered(picture, width, height, filter);
}

}  // namespace fw
