// framewright-cli convert: the same pipeline as the program's windows (open,
// grab, generate), driven from the command line.
#include "Command.h"
#include "ConvertOptions.h"
#include "TerminalHost.h"
#include "app/core/AnimationOutput.h"

#include "app/core/ClipState.h"
#include "app/core/FrameFeed.h"
#include "app/core/FrameGrabber.h"
#include "app/core/FrameList.h"
#include "app/core/Generation.h"
#include "app/core/OpenVideo.h"
#include "app/core/OutputNaming.h"
#include "app/core/ProgramFolder.h"
#include "app/core/Proportion.h"
#include "app/core/Rounding.h"
#include "app/core/SamplingRule.h"
#include "app/core/TimeText.h"
#include "app/core/VideoSource.h"
#include "platform/imaging/Interrupt.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fw::cli {
namespace {

constexpr size_t kKeptFramesBudget = size_t(512) << 20;

// The output size: the (cropped) picture's (within the largest size), or the
// one asked for, the missing side following the picture's proportion unless
// that is switched off.
void applySize(const ConvertRequest& r, ClipState& clip)
{
    const OutputSize original = defaultOutputSize(clip.pictureWidth(), clip.pictureHeight());
    clip.outputWidth = original.width;
    clip.outputHeight = original.height;
    const double aspect = clip.pictureHeight() ? double(clip.pictureWidth()) / clip.pictureHeight() : 0;
    if (r.width)
        clip.outputWidth = *r.width;
    if (r.height)
        clip.outputHeight = *r.height;
    if (r.constrainProportion && aspect != 0) {
        if (r.width && !r.height)
            clip.outputHeight = heightForWidth(*r.width, aspect);
        if (r.height && !r.width)
            clip.outputWidth = widthForHeight(*r.height, aspect);
    }
}

// The frames the run will write, with their times and file names.
void printPlan(const ConvertRequest& r, const ClipState& clip, const FrameList& frames)
{
    SamplingRule rule = SamplingRule::forClip(clip);
    const bool animated = isAnimatedFormat(r.output.format);
    const bool wall = clip.wallLayout == WallLayout::TVWall;
    int total = frames.shownFrameCount;
    if (wall)
        total = std::min(total, clip.wallRows * clip.wallCols);
    const OutputNameParts parts =
        outputNameParts(clip.sourcePath, r.output.toFolder, r.output.folder, outputExtension(r.output.format),
                        r.output.fileName);
    std::printf("Range %s to %s, %d image(s) at %s x %s, one every %.3g s\n", longTimeText(clip.rangeStartUs).c_str(),
                longTimeText(clip.rangeEndUs).c_str(), total, std::to_string(clip.outputWidth).c_str(),
                std::to_string(clip.outputHeight).c_str(), rule.intervalUs() / 1e6);
    int u = 0;
    for (int64_t record = 0; record < frames.count() && u < total; ++record) {
        if (!frames.records[size_t(record)].inRange)
            continue;
        std::printf("  image %d at %s", u, longTimeText(rule.dueUs(record)).c_str());
        if (!animated && !wall)
            std::printf("  -> %s", outputName(parts, true, u, total).c_str());
        std::printf("\n");
        ++u;
    }
    if (animated || wall)
        std::printf("Output: %s\n", outputName(parts, false, 0, total).c_str());
}

// One video of the request: 0 when it went well, 1 when it failed.
int convertOne(const ConvertRequest& r, const std::string& input)
{
    FfmpegDecoder decoder;
    ClipState clip;
    clip.appDir = programFolder();
    VideoSource source(decoder, clip);
    const OpenResult opened = openVideo(source, input);
    if (!opened.opened()) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), plainText(opened.message).c_str());
        if (!opened.decoderError.empty())
            std::fprintf(stderr, "  (%s)\n", opened.decoderError.c_str());
        return 1;
    }
    if (const std::string why = formatUnavailable(r.output.format); !why.empty()) {
        std::fprintf(stderr, "Cannot write %s: %s.\n", outputExtension(r.output.format), why.c_str());
        return 1;
    }

    if (!opened.sizeNote.empty() && !r.width && !r.height)
        std::fprintf(stderr, "%s\n", opened.sizeNote.c_str());
    const int64_t duration = clip.rangeEndUs;
    if (r.startUs)
        clip.rangeStartUs = *r.startUs;
    if (r.endUs)
        clip.rangeEndUs = std::min(*r.endUs, duration);
    if (clip.rangeStartUs >= clip.rangeEndUs) {
        std::fprintf(stderr, "The range %s to %s is empty: the video lasts %s.\n",
                     longTimeText(clip.rangeStartUs).c_str(), longTimeText(clip.rangeEndUs).c_str(),
                     longTimeText(duration).c_str());
        return 1;
    }
    clip.imagesPerSecond = r.imagesPerSecond;
    clip.speed = r.speed;
    if (r.crop) {
        if (const std::string problem = cropProblem(*r.crop, clip.videoWidth, clip.videoHeight); !problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", input.c_str(), problem.c_str());
            return 1;
        }
        clip.crop = *r.crop;
    }
    applySize(r, clip);
    clip.resizeFilter = r.filter;
    clip.effectName = r.effectName;
    clip.wallLayout = r.layout;
    clip.wallRows = r.rows;
    clip.wallCols = r.cols;
    clip.wallSpace = r.space;

    // Only a person at a terminal is asked: input from a pipe or a file was
    // meant for something else, so existing files are kept as with --no.
    const OverwritePolicy overwrite =
        r.overwrite == OverwritePolicy::Ask && !isatty(STDIN_FILENO) ? OverwritePolicy::No : r.overwrite;
    TerminalHost host(overwrite, r.quiet);
    FrameList frames;
    // When the clip runs well past what a grab would read, the list is worked
    // out without decoding (generation decodes only the frames it writes).
    // Otherwise the grab decodes exactly the frames generation would decode
    // again: keep them processed (within a memory budget) and decode once.
    bool planned = false;
    const SamplingRule rule = SamplingRule::forClip(clip);
    ProcessedFrames kept(rule, kKeptFramesBudget);
    {
        ClipState plannedClip = clip;
        FrameList list;
        const double readS = double(planFrames(plannedClip, list)) / 1e6;
        if (readS * 1.02 + 1 < double(duration) / 1e6) {
            clip = plannedClip;
            frames = std::move(list);
            planned = true;
        }
    }
    if (!planned) {
        host.setPhase("Grabbing");
        grabFrames(
            source, frames, kStripHeight,
            [&](int32_t position, int32_t maximum) {
                host.gaugeRange(0, maximum);
                host.gaugeValue(position);
            },
            [&](int64_t record) {
                // A dry run needs the frames only to estimate a GIF's size.
                if (!r.dryRun || r.output.format == OutputFormat::AnimatedGif)
                    kept.keep(record, decoder, clip);
            });
        host.finishBar();
    }
    if (frames.shownFrameCount == 0) {
        std::fprintf(stderr, "No frame of the video lies in the range %s to %s.\n",
                     longTimeText(clip.rangeStartUs).c_str(), longTimeText(clip.rangeEndUs).c_str());
        return 1;
    }
    if (r.dryRun) {
        printPlan(r, clip, frames);
        if (r.output.format == OutputFormat::AnimatedGif) {
            // The frames are decoded and trial-encoded, never written.
            OutputChoices output = r.output;
            OutputGenerator generator(decoder, clip, frames, host);
            if (!planned && kept.usable())
                generator.setFrameFeed(kept);
            host.setPhase("Estimating");
            const GenerationSummary summary = generator.estimateGif(output);
            host.finishBar();
            std::printf("%s\n", summary.estimate.c_str());
        }
        return 0;
    }

    host.setPhase("Writing");
    imaging::removeUnfinishedFilesOnInterrupt(true);
    OutputChoices output = r.output;
    OutputGenerator generator(decoder, clip, frames, host);
    if (!planned && kept.usable())
        generator.setFrameFeed(kept);
    const GenerationSummary summary = generator.generateOutput(output);
    host.finishBar();
    for (const std::string& file : summary.written)
        std::printf("%s\n", std::filesystem::absolute(file).string().c_str());
    if (!summary.fitted.empty())
        std::printf("%s\n", summary.fitted.c_str());
    for (const std::string& failure : summary.failures)
        std::fprintf(stderr, "%s\n", failure.c_str());
    if (!summary.clipEnded.empty())
        std::fprintf(stderr, "%s\n", summary.clipEnded.c_str());
    if (!summary.started || !host.notices().empty() || !summary.failures.empty())
        return 1;
    if (summary.written.empty()) {
        std::fprintf(stderr, summary.skipped ? "Nothing written: the existing files were kept.\n"
                                             : "Nothing written: no frame could be decoded.\n");
        return summary.skipped ? 0 : 1;
    }
    return 0;
}

int convert(const std::vector<std::string>& args)
{
    std::string error;
    const auto request = parseConvertArguments(args, error);
    if (!request) {
        std::fprintf(stderr, "framewright-cli convert: %s\nRun 'framewright-cli convert --help' for the options.\n",
                     error.c_str());
        return 2;
    }
    if (request->help) {
        std::fputs(kConvertHelp, stdout);
        return 0;
    }
    // Each video in turn; one that fails does not stop the others.
    int status = 0;
    for (const std::string& input : request->inputs)
        status = std::max(status, convertOne(*request, input));
    return status;
}

const CommandRegistrar registrar("convert", "turn a stretch of a video into an animated GIF, stills or a TV wall",
                                 convert);

}  // namespace
}  // namespace fw::cli
