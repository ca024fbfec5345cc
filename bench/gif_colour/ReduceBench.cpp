// The per-frame cost of colour reduction on a 640 x 360 true-colour frame.
#include "gif/ColorReduction.h"
#include "gif/Octree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace fw;
using namespace fw::gif;

namespace {

// Soft diagonal ramps with a bright disc and camera-like noise: the kind of
// frame a video gives, with thousands of distinct colours.
const FrameBitmap& frame()
{
    // Built on the first call and kept, so every benchmark reduces the same picture. Callers fetch
    // it before their loops, which keeps its cost out of the timings.
    static const FrameBitmap picture = [] {
        const int width = 640, height = 360;
        FrameBitmap b(width, height, 24);
        std::mt19937 random(1);
        std::normal_distribution<float> noise(0.0f, 6.0f);
        for (int y = 0; y < height; ++y) {
            uint8_t* p = b.scanLine(y);
            for (int x = 0; x < width; ++x, p += 3) {
                const float dx = float(x - 420), dy = float(y - 150);
                // Falls from 1 at the centre (420, 150) to 0 at 120 pixels away and stays 0
                // beyond; at 60 pixels it is 0.5.
                const float disc = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 120.0f);
                // At the disc's centre the three formulas give red 40 + 118.1 + 60 = 218.1, green
                // 172.5 and blue 151.6, before noise.
                const float r = 40 + 180.0f * x / width + 60 * disc;
                const float g = 30 + 150.0f * y / height + 80 * disc;
                const float bl = 200 - 120.0f * (x + y) / (width + height) + 20 * disc;
                // Clamped before the cast, because converting a float outside the byte range is
                // undefined. Each call draws from the shared generator, so reordering the three
                // calls below would change the picture.
                auto channel = [&](float v) { return uint8_t(std::clamp(v + noise(random), 0.0f, 255.0f)); };
                // Pixels are stored blue, green, red, hence the descending indexes.
                p[2] = channel(r);
                p[1] = channel(g);
                p[0] = channel(bl);
            }
        }
        return b;
    }();
    return picture;
}

// Shared body of the benchmarks below, which fix the method and dither because BENCHMARK registers
// functions that take only the state.
void reduce(benchmark::State& state, TReductionMethod method, TDitherKind dither)
{
    const FrameBitmap& source = frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceToPalette(source, method, dither, 8));
    // kIsRate divides the count by the measured time, so 20 ms a frame reads as 50 frames/s.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void OctreeFloydSteinberg(benchmark::State& state) { reduce(state, rdOctree, dkFloydSteinberg); }
void WebCubeNearest(benchmark::State& state) { reduce(state, rdWebCube216, dkNearest); }
void OctreeNearest(benchmark::State& state) { reduce(state, rdOctree, dkNearest); }
void WebCubeFloydSteinberg(benchmark::State& state) { reduce(state, rdWebCube216, dkFloydSteinberg); }
void MonochromeStucki(benchmark::State& state) { reduce(state, rdMonochrome, dkStucki); }

// Times the palette building alone, without mapping any pixels to it.
void OctreePaletteOnly(benchmark::State& state)
{
    const FrameBitmap& source = frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildOctreePalette(source, 256));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// The unit affects only the printed time per frame; the frames/s counter stays per second.
BENCHMARK(OctreeFloydSteinberg)->Unit(benchmark::kMillisecond);
BENCHMARK(WebCubeNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(OctreeNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(WebCubeFloydSteinberg)->Unit(benchmark::kMillisecond);
BENCHMARK(MonochromeStucki)->Unit(benchmark::kMillisecond);
BENCHMARK(OctreePaletteOnly)->Unit(benchmark::kMillisecond);
