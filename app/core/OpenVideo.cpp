#include "app/core/OpenVideo.h"

#include "app/core/MessagePump.h"
#include "app/core/Rounding.h"
#include "app/core/VideoSource.h"

#include <filesystem>
#include <stdexcept>

namespace fw {
namespace {

// The facts the decoder gave cannot make a clip.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Steps after a successful OpenFile; fields are written in this order, and a
// failure part-way leaves those already written with their new values.
void fillFacts(VideoSource& source, OpenResult& result)
{
    FfmpegDecoder& decoder = source.decoder();
    ClipState& clip = source.clip();

    clip.sizePreset = SizePreset::OriginalSize;
    clip.rangeStartUs = 0;

    TFileStreamInfo file;
    decoder.GetFileStreamInfo(file);
    clip.rangeEndUs = file.duration;

    TVideoStreamInfo video;
    decoder.GetVideoStreamInfo(video);
    clip.videoWidth = video.width;
    clip.videoHeight = video.height;
    clip.lockedAspect = double(clip.videoWidth) / double(clip.videoHeight);

    clip.outputWidth = clip.videoWidth;
    clip.outputHeight = clip.videoHeight;
    result.proportionCaption = clip.applyProportionBox();

    clip.durationUs = clip.rangeEndUs;

    if (video.frameRateDen == 0)
        throw Unusable("The frame rate has a denominator of 0.");
    int64_t fps = video.frameRateNum / video.frameRateDen;
    if (fps == 0)
        fps = 1;
    else if (fps > 30)
        fps = 25;
    clip.framesPerSecond = fps;
    clip.frameRateNum = video.frameRateNum;
    clip.frameRateDen = video.frameRateDen;
    clip.timestampStepUs = std::max(0.0, video.timestampStepUs);

    clip.totalFrames = roundHalfEven(double(clip.framesPerSecond) * (double(clip.durationUs) / 1000000.0));
    if (clip.totalFrames == 0)
        throw Unusable("The video has no duration.");
    clip.usPerFrame = clip.durationUs / clip.totalFrames;
    clip.decodeClockUs = 0;

    source.showNextFrame();

    ClipLabels& l = result.labels;
    l.duration = longTimeText(clip.durationUs);
    l.frames = std::to_string(clip.totalFrames);
    l.size = std::to_string(clip.videoWidth) + " x " + std::to_string(clip.videoHeight);
    l.aspect = aspectText(double(clip.videoWidth) / double(clip.videoHeight));
    l.fps = std::to_string(clip.framesPerSecond) + " FPS";
    clip.updateRangeSummary();
    l.work = clip.workText();
    l.total = clip.totalText();
    l.start = {"00", "00", "00"};
    l.end = timeFields(clip.durationUs);

    clip.frameIndex = 0;
}

}  // namespace

OpenResult openVideo(VideoSource& source, const std::string& path)
{
    FfmpegDecoder& decoder = source.decoder();
    ClipState& clip = source.clip();
    OpenResult result;
    clip.sourcePath = path;

    if (!decoder.LibrariesLoaded() && !decoder.LoadLibraries(clip.appDir + "LibAV")) {
        result.outcome = OpenOutcome::LaunchError;
        result.message = kLaunchErrorText;
        result.decoderError = decoder.LastError();
        return result;
    }
    processPendingMessages();
    if (!decoder.OpenFile(path)) {
        std::error_code missing;
        result.outcome = OpenOutcome::Refused;
        result.message = std::filesystem::exists(path, missing) || missing ? kUnrecognizedVideoText : kMissingFileText;
        result.decoderError = decoder.LastError();
        clip.sourcePath.clear();
        return result;
    }
    try {
        fillFacts(source, result);
    } catch (const std::exception& e) {
        result = OpenResult{};
        result.outcome = OpenOutcome::Failed;
        result.message = kUnrecognizedVideoText;
        result.decoderError = e.what();
        clip.sourcePath.clear();
        return result;
    }
    result.outcome = OpenOutcome::Opened;
    return result;
}

}  // namespace fw
