#include "app/core/Generation.h"

#include "app/core/AnimationOutput.h"
#include "app/core/ClipState.h"
#include "app/core/DecodeAheadFeed.h"
#include "app/core/FrameSpool.h"
#include "app/core/FrameList.h"
#include "app/core/GifAssembly.h"
#include "app/core/OutputNaming.h"
#include "app/core/SamplingRule.h"
#include "app/core/SizeFitting.h"
#include "app/core/StillWriter.h"
#include "app/core/TVWall.h"
#include "gif/GIFTypes.h"
#include "platform/decoder/FfmpegDecoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace fw {
namespace {

namespace fs = std::filesystem;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

void OutputGenerator::gifProgress(int stage, int percent)
{
    switch (stage) {
    case gif::psStarting:
        host_.gaugeRange(0, 100);
        host_.gaugeValue(0);
        break;
    case gif::psEnding: host_.gaugeValue(100); break;
    default: host_.gaugeValue(percent); break;
    }
}

namespace {
// A full disk, a file-size limit, a quota or a read-only disk fails every
// still after too: the run stops at the first, with one message instead of
// one per frame. A single file in the way ("Is a directory") does not.
bool failsEveryLaterFile(const std::string& message)
{
    for (const char* reason : {"No space left on device", "File too large", "Disk quota exceeded", "Read-only file system"})
        if (message.find(reason) != std::string::npos)
            return true;
    return false;
}

// "The video ends at 4.5 s: 5 of 11 images written."
std::string clipEndedText(int64_t endUs, int held, int due)
{
    const int64_t tenths = std::llround(double(std::max<int64_t>(endUs, 0)) / 1e5);
    return "The video ends at " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s: " +
           std::to_string(held) + " of " + std::to_string(due) + " images written.";
}
}  // namespace

GenerationSummary OutputGenerator::generateOutput(OutputChoices& choices)
{
    GenerationSummary summary;
    host_.stopPreview();
    generationBusy_ = true;
    bool yesAll = false;

    if (choices.toFolder && !estimating_) {
        if (choices.folder.empty()) {
            host_.ask(1, kSelectFolderText, "");
            generationBusy_ = false;
            return summary;
        }
        std::error_code error;
        if (!fs::is_directory(choices.folder, error) && !fs::create_directory(choices.folder, error)) {
            host_.ask(1, kPathDisabledText, "");
            generationBusy_ = false;
            return summary;
        }
    }
    summary.started = true;

    const bool gifAnimated = choices.format == OutputFormat::AnimatedGif;
    const bool animated = isAnimatedFormat(choices.format);
    const bool wallLayout = clip_.wallLayout == WallLayout::TVWall;
    const OutputNameParts nameParts =
        outputNameParts(clip_.sourcePath, choices.toFolder, choices.folder, outputExtension(choices.format),
                        choices.fileName);

    clip_.rangeSeconds = clip_.currentRangeSeconds();
    clip_.rangeFrames = int32_t(SamplingRule::sourceFramesInRange(clip_));
    int total = int(std::count_if(frames_.records.begin(), frames_.records.end(),
                                  [](const FrameRecord& r) { return r.inRange; }));
    clip_.rangeFrames = total;
    stopRequested_ = false;
    host_.gaugeRange(0, total);
    host_.gaugeValue(0);
    host_.processPendingMessages();

    const auto progress = [this](int stage, int percent) { gifProgress(stage, percent); };
    const bool sharedPalette = choices.colorReduction == 0 && !wallLayout;
    std::optional<GifAssembly> gifImage;
    std::optional<SizeFitter> fitter;
    // Fitting encodes many times over: it keeps the window answering, so
    // Stop and Close can end it.
    if (gifAnimated && (choices.maxSizeBytes > 0 || estimating_))
        fitter.emplace(choices, sharedPalette, clip_.imagesPerSecond, [this] {
            host_.processPendingMessages();
            return stopRequested_;
        });
    else if (gifAnimated)
        gifImage.emplace(choices, chosenLook(choices), sharedPalette, progress);
    std::optional<AnimationOutput> animation;
    if (const auto format = animationFormatOf(choices.format))
        animation.emplace(*format, choices);
    TVWall wall;
    if (wallLayout) {
        const WallGeometry geometry{double(clip_.outputWidth), double(clip_.outputHeight), clip_.wallRows,
                                    clip_.wallCols, double(clip_.wallSpace)};
        std::string tooLarge;
        if (!wall.setUpWall(geometry, total, &tooLarge)) {
            host_.ask(1, tooLarge + ": choose fewer rows or columns, or a smaller size.", "");
            generationBusy_ = false;
            return summary;
        }
        clip_.rangeFrames = total;
        host_.gaugeRange(0, total);
    }

    // The frames marked when the run starts are the ones written: the strip's
    // buttons stay live while it runs, and the thread decoding ahead must
    // agree with the loop on every frame.
    std::vector<bool> inRange;
    for (const FrameRecord& r : frames_.records)
        inRange.push_back(r.inRange);

    // Frames decoded here are decoded on a thread of their own, ahead of the loop.
    std::optional<DecodeAheadFeed> decodeAhead;
    FrameFeed* feed = feed_;
    if (!feed_) {
        decodeAhead.emplace(decoder_, clip_, inRange, total);
        feed = &*decodeAhead;
    }

    StillWriter stills;
    FrameBitmap picture;
    int u = 0;
    int held = 0;             // in-range records the clip had a frame for
    bool clipRanOut = false;  // the feed found no frame: the clip ended
    bool cutShort = false;    // the run ended before the clip did (cancel, failed write, full wall)
    for (int64_t record = 0; record < int64_t(inRange.size()); ++record) {
        if (stopRequested_)
            break;
        host_.processPendingMessages();
        if (!inRange[size_t(record)])
            continue;
        if (!feed->moveTo(record)) {
            clipRanOut = true;
            break;
        }
        ++held;
        // Reversed stills are numbered from the end.
        const bool numbered = !animated && !wallLayout;
        const std::string name =
            outputName(nameParts, numbered, numbered && choices.play.reverse ? total - 1 - u : u, total);
        clip_.lastOutputPath = name;
        host_.outputNamed(name);

        std::error_code error;
        if (!yesAll && !estimating_ && fs::exists(name, error)) {
            const auto [text, hint] = overwriteQuestion(name);
            const SureAnswer answer = host_.ask(2, text, hint);
            if (answer.cancel) {
                ++summary.skipped;
                cutShort = true;
                break;
            }
            if (!answer.result) {
                ++summary.skipped;
                cutShort = animated;
                if (animated)
                    break;
                // The frame is passed over: its number is used up, nothing is written.
                ++u;
                host_.gaugeValue(u);
                if (u >= total)
                    break;
                continue;
            }
            if (answer.yesAll || animated || wallLayout)
                yesAll = true;
        }

        ++u;
        host_.gaugeValue(u);
        try {
            feed->processed(record, picture);
            host_.processPendingMessages();
            if (wallLayout) {
                const TVWall::Placement placement = wall.placeOnWall(picture, u >= total);
                if (placement == TVWall::Placement::Full) {
                    cutShort = true;
                    break;
                }
                if (placement == TVWall::Placement::Placed)
                    continue;
                picture = wall.wall();
            }
            if (fitter) {
                fitter->add(picture);
            } else if (animation) {
                animation->add(name, picture, choices, host_);
                if (animation->failed())
                    break;
            } else if (animated) {
                gifImage->add(picture, choices, host_);
            } else if (const WriteResult r = stills.writeStill(picture, name, StillFormat(int(choices.format)),
                                                                 choices.still)) {
                summary.written.push_back(name);
            } else {
                summary.failures.push_back(r.message);
                cutShort = failsEveryLaterFile(r.message);
                if (cutShort)
                    break;
            }
        } catch (const std::exception&) {
            // A frame that fails is lost; the run goes on with the next one.
            continue;
        }
        if (u >= total)
            break;
    }
    // The grab found the clip ending before the range, or (reading again
    // from a plan) the run did.
    // An image due right at the end of a whole clip has no frame after it:
    // that clip still held the range.
    const int64_t endUs = clipRanOut && feed->clipEndUs() >= 0 ? feed->clipEndUs() : frames_.clipEndUs;
    if (!cutShort && !stopRequested_ && !estimating_ && endUs >= 0 &&
        double(endUs) + 5e5 / clip_.samplingRate() < double(clip_.rangeEndUs)) {
        const int missing = (clipRanOut ? total - held : 0) + frames_.imagesMissing;
        summary.clipEnded = clipEndedText(endUs, held, held + missing);
    }

    decodeAhead.reset();
    // Every frame is read: what decoding holds (threads, pictures) goes
    // before the palette is made, the run's largest need.
    decoder_.ReleaseCodec();

    if (stopRequested_) {
        summary.stopped = true;
        generationBusy_ = false;
        return summary;
    }

    if (estimating_) {
        if (fitter && !fitter->empty())
            summary.estimate = fitter->estimate(choices.maxSizeBytes);
        summary.stopped = stopRequested_;
        generationBusy_ = false;
        return summary;
    }

    if (gifImage)
        host_.setWindowEnabled(false);
    if (fitter && summary.skipped == 0 && !fitter->empty()) {
        const std::string name = outputName(nameParts, false, 0, total);
        const SizeFitter::Outcome outcome = fitter->save(name, choices, host_, progress);
        if (outcome.stopped) {
            summary.stopped = true;
        } else if (outcome.written) {
            summary.written.push_back(name);
            summary.fitted = outcome.report;
        } else {
            summary.failures.push_back(outcome.report);
        }
    } else if (summary.skipped == 0 && ((gifImage && !gifImage->empty()) || (animation && !animation->empty()))) {
        const std::string name = outputName(nameParts, false, 0, total);
        std::string why;
        if (gifImage ? gifImage->save(name, choices, host_, why) : animation->save(why))
            summary.written.push_back(name);
        else {
            summary.failures.push_back(why);
        }
    }
    gifImage.reset();
    fitter.reset();
    animation.reset();

    // When nothing could be written the caller tells why (the failures);
    // the folder's message would wrongly blame the folder.
    if (!summary.written.empty()) {
        host_.processPendingMessages();
        if (host_.ask(0, kFinishText, "").result)
            host_.openFolder(folderOf(clip_.lastOutputPath));
    }
    host_.setWindowEnabled(true);
    host_.processPendingMessages();
    generationBusy_ = false;
    return summary;
}

GenerationSummary OutputGenerator::estimateGif(OutputChoices& choices)
{
    OutputChoices animated = choices;
    animated.format = OutputFormat::AnimatedGif;
    estimating_ = true;
    struct EstimateEnd {
        bool& estimating;
        ~EstimateEnd() { estimating = false; }
    } end{estimating_};
    return generateOutput(animated);
}

}  // namespace fw
