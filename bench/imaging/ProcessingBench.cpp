// Per-frame picture costs: resampling a 1280x720 frame to 320x180 with each
// filter, and the whole per-frame path (resize + effect), in frames per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "app/core/Effects.h"
#include "app/core/OutputResize.h"
#include "platform/decoder/LibAV.h"

namespace {

fw::FrameBitmap videoFrame()
{
    fw::FrameBitmap p(1280, 720, 24);
    // A fixed seed makes the same frame on every run; the unsigned arithmetic below wraps by
    // definition.
    uint32_t seed = 12345;
    for (int y = 0; y < 720; ++y) {
        uint8_t* row = p.scanLine(y);
        for (int x = 0; x < 1280; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0..15, shifted to -8..7. High bits are used because the low
            // ones of such a generator repeat quickly.
            const int noise = int(seed >> 28) - 8;
            // x / 5 already reaches 255 at the right edge and 0 at the left, so noise would wrap
            // the byte without the clamp. One noise value serves all three channels.
            row[x * 3] = uint8_t(std::clamp(x / 5 + noise, 0, 255));
            row[x * 3 + 1] = uint8_t(std::clamp(y / 3 + noise, 0, 255));
            row[x * 3 + 2] = uint8_t(std::clamp((x + y) / 8 + noise, 0, 255));
        }
    }
    return p;
}

// A failed load ends the whole benchmark program, including the runs that have not started.
void loadLibAV()
{
    std::string error;
    if (!fw::libav::load(std::string(FW_BIN_DIR) + "/LibAV", &error)) {
        std::cerr << "LibAV: " << error << "\n";
        std::exit(1);
    }
}

// Call it after the timing loop, when iterations() holds the full count.
void perFrame(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Resample(benchmark::State& state)
{
    loadLibAV();
    // The argument is cast straight to the enum, so the values registered below must be valid
    // ResizeFilter values.
    const auto filter = fw::resampleFilterFor(fw::ResizeFilter(state.range(0)));
    const fw::FrameBitmap frame = videoFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::resample(frame, 320, 180, filter));
    perFrame(state);
}
BENCHMARK(BM_Resample)->ArgName("filter")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// "Sharpen" (Lanczos-3) is the default filter.
void BM_FramePath(benchmark::State& state)
{
    loadLibAV();
    const char* effect = fw::kEffectNames[size_t(state.range(0))];
    state.SetLabel(effect);
    const fw::FrameBitmap frame = videoFrame();
    for (auto _ : state) {
        // The resize and the effect change the picture in place, so each pass needs a full-size
        // copy; without it the second pass would start from 320 x 180. The copy is included in the
        // time.
        fw::FrameBitmap picture = frame;
        fw::resizeToOutput(picture, 1280, 720, 320, 180, fw::ResampleFilter::Lanczos3);
        fw::applyEffect(picture, effect, fw::EffectVariant::Output);
        benchmark::DoNotOptimize(picture);
    }
    perFrame(state);
}
// DenseRange includes both ends, so this runs indexes 0 to 11, which must all exist in
// kEffectNames.
BENCHMARK(BM_FramePath)->ArgName("effect")->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// The preview's own per-frame cost: effect on a display-sized picture.
void BM_PreviewEffect(benchmark::State& state)
{
    const char* effect = fw::kEffectNames[size_t(state.range(0))];
    state.SetLabel(effect);
    // The conversion to 32 bits happens once, before the loop, so only the copy and the effect are
    // timed.
    const fw::FrameBitmap frame = videoFrame().converted(32);
    for (auto _ : state) {
        fw::FrameBitmap picture = frame;
        fw::applyEffect(picture, effect, fw::EffectVariant::Preview);
        benchmark::DoNotOptimize(picture);
    }
    perFrame(state);
}
BENCHMARK(BM_PreviewEffect)->ArgName("effect")->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace
