// The grab keeps only thumbnails, so memory stays small however long the
// range: a 10-minute 720p range at one image per second must grab within
// 100 MB of peak resident memory (the whole process, FFmpeg included).
#include "app/core/ClipState.h"
#include "app/core/FrameGrabber.h"
#include "app/core/FrameList.h"
#include "app/core/OpenVideo.h"
#include "app/core/VideoSource.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kLimitMB = 100;

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Ten seconds of 720p, looped by stream copy to ten minutes: cheap to make,
// and every frame still has to be decoded.
std::string tenMinuteClip()
{
    const fs::path dir = fs::temp_directory_path() / "fw-bench-decoder";
    const fs::path clip = dir / "720p-10min.mp4";
    fs::create_directories(dir);
    const std::string piece = (dir / "720p-10s.mp4").string();
    const std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=s=1280x720:r=25 -frames:v 250 "
        "-c:v libx264 -preset ultrafast -crf 51 -pix_fmt yuv420p -x264-params keyint=250 '" + piece + "' && "
        "ffmpeg -nostdin -loglevel error -y -stream_loop 59 -i '" + piece + "' -c copy '" + clip.string() + "'";
    if (std::system(make.c_str()) != 0)
        return "";
    return clip.string();
}

void GrabTenMinutes720p(benchmark::State& state)
{
    const std::string file = tenMinuteClip();
    if (file.empty()) {
        state.SkipWithError("could not make the clip with ffmpeg");
        return;
    }
    fw::FfmpegDecoder decoder;
    fw::ClipState clip;
    clip.appDir = std::string(FW_BIN_DIR) + "/";
    fw::VideoSource source(decoder, clip);
    fw::FrameList list;
    const double before = peakResidentMB();
    for (auto _ : state) {
        const fw::OpenResult opened = fw::openVideo(source, file);
        if (!opened.opened()) {
            state.SkipWithError(opened.decoderError.c_str());
            return;
        }
        clip.rangeStartUs = 0;
        clip.rangeEndUs = clip.durationUs;
        clip.imagesPerSecond = 1;
        fw::grabFrames(source, list, fw::kStripHeight);
    }
    const double peak = peakResidentMB();
    state.counters["records"] = double(list.count());
    state.counters["peak_MB"] = peak;
    state.counters["peak_before_MB"] = before;
    state.counters["frames_per_s"] = benchmark::Counter(double(clip.rangeFrames), benchmark::Counter::kIsRate);
    std::printf("Peak resident memory grabbing %s: %.1f MB (limit %.0f MB): %s; %lld thumbnails\n", file.c_str(),
                peak, kLimitMB, peak < kLimitMB ? "within" : "OVER", static_cast<long long>(list.count()));
    fs::remove_all(fs::path(file).parent_path());
    if (peak >= kLimitMB)
        state.SkipWithError("peak memory over the limit");
}
BENCHMARK(GrabTenMinutes720p)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
