/*
 * Takes a path through loading the libraries, opening the file and deriving the clip's facts, and
 * turns whatever goes wrong on the way into an outcome with a message. The decoder and the clip
 * both belong to the source and are changed in place, while the texts for the window travel in the
 * result. Deriving the facts reports trouble by throwing, and the opening function catches that,
 * so standard exceptions from these steps become a failed outcome.
 */
#include "app/core/OpenVideo.h"

#include "app/core/MessagePump.h"
#include "app/core/Proportion.h"
#include "app/core/Rounding.h"
#include "app/core/VideoSource.h"
#include "platform/process/MemoryRoom.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fw {
namespace {

// The facts the decoder gave cannot make a clip.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The picture is too large to decode in the memory the run may use; what()
// is the message shown.
struct TooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole megabytes, rounded up or down.
std::string megabytes(uint64_t bytes, bool up)
{
    // The need is rounded up and the room down, so the message never shows two equal figures: one
    // byte over a room of 100 MB reads as 101 MB against 100 MB.
    return std::to_string((bytes + (up ? (1u << 20) - 1 : 0)) >> 20) + " MB";
}

// Steps after a successful OpenFile; fields are written in this order, and a
// failure part-way leaves those already written with their new values.
void fillFacts(VideoSource& source, OpenResult& result, uint64_t memoryRoom)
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

    const std::string size = std::to_string(clip.videoWidth) + " x " + std::to_string(clip.videoHeight);
    const uint64_t needed = pictureMemoryBytes(clip.videoWidth, clip.videoHeight);
    if (needed > memoryRoom)
        throw TooLarge("The picture is " + size + " pixels: decoding it needs about " + megabytes(needed, true) +
                       ", more than the " + megabytes(memoryRoom, false) + " this run may use.");
    const OutputSize output = defaultOutputSize(clip.videoWidth, clip.videoHeight);
    clip.outputWidth = output.width;
    clip.outputHeight = output.height;
    if (output.width != clip.videoWidth || output.height != clip.videoHeight)
        result.sizeNote = "The picture is " + size + " pixels, larger than the largest output size: images are made at " +
                          std::to_string(output.width) + " x " + std::to_string(output.height) + ".";
    result.proportionCaption = clip.applyProportionBox();

    clip.durationUs = clip.rangeEndUs;

    // An integer division by zero is no C++ exception, so the handler in openVideo could not catch
    // it; it has to be ruled out before dividing.
    if (video.frameRateDen == 0)
        throw Unusable("The frame rate has a denominator of 0.");
    // The working rate is whole and cut down, not rounded: 30000/1001 gives 29. Rates below 1
    // become 1, 30 stays 30, and 31 or more drops to 25. The exact fraction is kept beside it in
    // frameRateNum and frameRateDen.
    int64_t fps = video.frameRateNum / video.frameRateDen;
    if (fps == 0)
        fps = 1;
    else if (fps > 30)
        fps = 25;
    clip.framesPerSecond = fps;
    clip.frameRateNum = video.frameRateNum;
    clip.frameRateDen = video.frameRateDen;
    clip.timestampStepUs = std::max(0.0, video.timestampStepUs);

    // The count follows the working rate, not the file's own: 10 seconds at 29 make 290 frames,
    // and usPerFrame below is then 34482, its fraction cut off.
    clip.totalFrames = roundHalfEven(double(clip.framesPerSecond) * (double(clip.durationUs) / 1000000.0));
    // Also guards the division below. A clip much shorter than one frame ends here too, as its
    // count comes to 0.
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

    // Set after the first frame was shown, so the clip starts at index 0 whatever showing it did
    // to the position.
    clip.frameIndex = 0;
}

}  // namespace

// A negative side counts as 0, since cast straight to unsigned it would become huge. The sides are
// widened before multiplying because 16000 x 16000 pixels already need 6,144,000,000 bytes, more
// than 32 bits hold.
uint64_t pictureMemoryBytes(int32_t width, int32_t height)
{
    // Measured: the converter peaks at 1.56 GB for one 8000 x 8000 picture,
    // about 24 bytes a pixel.
    return uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 24;
}

OpenResult openVideo(VideoSource& source, const std::string& path)
{
    return openVideo(source, path, process::memoryRoomBytes());
}

OpenResult openVideo(VideoSource& source, const std::string& path, uint64_t memoryRoom)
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
        // The error code form of exists does not throw. When the check itself fails, for instance
        // for lack of permission, the file is not claimed to be missing and the unrecognized text
        // is used.
        result.message = std::filesystem::exists(path, missing) || missing ? kUnrecognizedVideoText : kMissingFileText;
        result.decoderError = decoder.LastError();
        clip.sourcePath.clear();
        return result;
    }
    // TooLarge must be caught ahead of std::exception, from which it also derives: its text is
    // meant for the user, while other texts go to decoderError behind a general message.
    try {
        fillFacts(source, result, memoryRoom);
    } catch (const TooLarge& e) {
        result = OpenResult{};
        result.outcome = OpenOutcome::Failed;
        result.message = e.what();
        clip.sourcePath.clear();
        return result;
    } catch (const std::exception& e) {
        // A fresh result drops any size note or caption filled in before the throw.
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
