// Our LZW encoder against giflib's on the same 640 x 360 index buffers, both
// writing into memory; bytes/s counts pixels encoded.
#include "gif/GIFImage.h"
#include "gif/GIFStream.h"
#include "gif/LZWEncoder.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <random>
#include <vector>

namespace {

constexpr int W = 640, H = 360;

enum Content { GradientNoise, Zeros, Random };

// Builds one W x H buffer, a byte per pixel. The fixed seed gives both encoders identical pixels
// for the same content, so their times and sizes can be compared.
std::vector<uint8_t> indices(Content content)
{
    std::vector<uint8_t> px(size_t(W) * H);
    std::mt19937 rng(42);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t& p = px[size_t(y) * W + x];
            switch (content) {
            // The sum peaks at 199 + 39 + 6 = 244, so the mask never wraps. In the middle, at x
            // 320 and y 180, it is 100 + 20 plus noise, giving 120..126.
            case GradientNoise: p = uint8_t((x * 200 / W + y * 40 / H + int(rng() % 7)) & 255); break;
            case Zeros: p = 0; break;
            case Random: p = uint8_t(rng()); break;
            }
        }
    return px;
}

// A memory sink that keeps its buffer between runs, like giflib's below.
struct Sink : fw::gif::TStream {
    std::vector<uint8_t> bytes;
    void Write(const void* data, size_t size) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

void ours(benchmark::State& state, Content content)
{
    const auto px = indices(content);
    Sink sink;
    // Room for two bytes per pixel, 460800 in all, since random pixels can encode to more than
    // they started as. clear() keeps this capacity, so regrowing the buffer stays out of the
    // timing.
    sink.bytes.reserve(px.size() * 2);
    for (auto _ : state) {
        sink.bytes.clear();
        fw::gif::EncodeImageData(sink, 8, 256, px.data(), W, H);
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    // Counts input pixels, not encoded bytes, so the rate does not depend on how well the content
    // compresses.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(px.size()));
    // The sink is cleared at the start of each pass, so this is the size of a single encoding.
    state.counters["out_bytes"] = double(sink.bytes.size());
}

// giflib's write callback: UserData is the pointer handed to EGifOpen, and returning fewer bytes
// than n would tell giflib the write failed.
int appendBytes(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

void giflib(benchmark::State& state, Content content)
{
    auto px = indices(content);
    std::vector<uint8_t> out;
    out.reserve(px.size() * 2);
    // Made once outside the timing; giflib copies it into each file's screen description, so it
    // can be reused and is freed after the loop.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (auto _ : state) {
        out.clear();
        int error = 0;
        // A new handle is needed for each pass because EGifCloseFile frees it. The header, colour
        // table and trailer are therefore timed too and counted in out_bytes.
        GifFileType* gif = EGifOpen(&out, appendBytes, &error);
        EGifPutScreenDesc(gif, W, H, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, W, H, false, nullptr);
        for (int y = 0; y < H; ++y)
            EGifPutLine(gif, px.data() + size_t(y) * W, W);
        EGifCloseFile(gif, &error);
        benchmark::DoNotOptimize(out.data());
    }
    GifFreeMapObject(map);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(px.size()));
    state.counters["out_bytes"] = double(out.size());
}

// Importing one true-colour video frame the way the program does by default
// for animations: octree palette with Floyd-Steinberg.
void importOctreeFloyd(benchmark::State& state)
{
    // Red rises with x, green with y, and blue is noise in 96..159, so the frame has far more than
    // 256 colours. It is built before the loop and is not timed.
    fw::FrameBitmap frame(W, H, 24);
    std::mt19937 rng(7);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            frame.setPixel(x, y, fw::makeColor(uint8_t(x * 255 / W), uint8_t(y * 255 / H), uint8_t(rng() % 64 + 96)));
    for (auto _ : state) {
        // A new image for each pass keeps frames from piling up; its construction and destruction
        // are part of the measured time.
        fw::gif::TGIFImage image;
        image.ReductionMethod = fw::gif::rdOctree;
        image.DitherKind = fw::gif::dkFloydSteinberg;
        image.AddFrame(frame);
        benchmark::DoNotOptimize(image.Frames[0].PixelData.data());
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Each content is registered for both encoders in turn, which puts the rows to compare next to
// each other in the report.
BENCHMARK_CAPTURE(ours, gradient_noise, GradientNoise);
BENCHMARK_CAPTURE(giflib, gradient_noise, GradientNoise);
BENCHMARK_CAPTURE(ours, zeros, Zeros);
BENCHMARK_CAPTURE(giflib, zeros, Zeros);
BENCHMARK_CAPTURE(ours, random, Random);
BENCHMARK_CAPTURE(giflib, random, Random);
BENCHMARK(importOctreeFloyd)->Unit(benchmark::kMillisecond);
