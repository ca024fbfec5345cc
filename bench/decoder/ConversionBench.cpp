// What converting a decoded picture to RGB costs next to decoding it, for the
// conversion choices libswscale offers: the fast default, accurate rounding,
// full chroma interpolation and both (FFmpeg's best).
#include "platform/decoder/FfmpegDecoder.h"
#include "platform/decoder/LibAV.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool loadLibraries()
{
    return fw::libav::load(std::string(FW_BIN_DIR) + "/LibAV", nullptr);
}

// A few seconds of moving 720p or 480p in H.264, the usual kind of input.
std::string clip(int width, int height)
{
    const fs::path dir = fs::temp_directory_path() / "fw-bench-conversion";
    fs::create_directories(dir);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path file = dir / (size + ".mp4");
    if (!fs::exists(file)) {
        const std::string make = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=s=" + size +
                                 ":r=25 -frames:v 100 -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" +
                                 file.string() + "'";
        if (std::system(make.c_str()) != 0)
            return "";
    }
    return file.string();
}

// Decoding alone, frame after frame, back to the start at the end.
void Decode(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    fw::FfmpegDecoder decoder;
    const std::string file = clip(width, height);
    if (!loadLibraries() || file.empty() || !decoder.OpenFile(file)) {
        state.SkipWithError("cannot open the clip");
        return;
    }
    for (auto _ : state) {
        if (!decoder.DecodeNextFrame()) {
            decoder.Seek(0, 0);
            decoder.DecodeNextFrame();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// One 4:2:0 picture to BGRA with `flags`, into buffers laid out as FFmpeg's.
void Convert(benchmark::State& state, int flags)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    if (!loadLibraries()) {
        state.SkipWithError("cannot load the libraries");
        return;
    }
    const auto& av = fw::libav::api();
    uint8_t* src[4];
    uint8_t* dst[4];
    int srcStride[4], dstStride[4];
    const int srcBytes = av.av_image_alloc(src, srcStride, width, height, AV_PIX_FMT_YUV420P, 64);
    av.av_image_alloc(dst, dstStride, width, height, AV_PIX_FMT_BGRA, 64);
    for (int i = 0; i < srcBytes; ++i)
        src[0][i] = uint8_t(i * 7 + i / 4096);  // anything but flat
    SwsContext* context = av.sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA,
                                            flags, nullptr, nullptr, nullptr);
    for (auto _ : state)
        av.sws_scale(context, src, srcStride, 0, height, dst, dstStride);
    state.SetItemsProcessed(state.iterations());
    av.sws_freeContext(context);
    av.av_freep(&src[0]);
    av.av_freep(&dst[0]);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1280, 720})->Args({854, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(Decode)->Apply(Sizes);
BENCHMARK_CAPTURE(Convert, fast, SWS_BICUBIC)->Apply(Sizes);
BENCHMARK_CAPTURE(Convert, accurate_rnd, SWS_BICUBIC | SWS_ACCURATE_RND)->Apply(Sizes);
BENCHMARK_CAPTURE(Convert, full_chroma_int, SWS_BICUBIC | SWS_FULL_CHR_H_INT)->Apply(Sizes);
BENCHMARK_CAPTURE(Convert, both, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT)->Apply(Sizes);

}  // namespace
