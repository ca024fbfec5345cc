#include "app/core/Generation.h"

#include "app/core/AheadQueue.h"
#include "app/core/ClipState.h"
#include "app/core/DecodeAheadFeed.h"
#include "app/core/FrameGrabber.h"
#include "app/core/FrameSpool.h"
#include "app/core/FrameList.h"
#include "app/core/NumberText.h"
#include "app/core/OutputNaming.h"
#include "app/core/Rounding.h"
#include "app/core/SamplingRule.h"
#include "app/core/StillWriter.h"
#include "app/core/TVWall.h"
#include "gif/ColorReduction.h"
#include "gif/GIFImage.h"
#include "gif/GIFStream.h"
#include "gif/StreamingWriter.h"
#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Quantizer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace fw {
namespace {

namespace fs = std::filesystem;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The frame delay the animated GIF takes from the delay field: the field read
// as seconds (0.1 when it is no number), written back as the number it was read as.
uint16_t delayCentiseconds(OutputChoices& choices, GenerationHost& host)
{
    const double seconds = readNumber(choices.delayText).value_or(0.1);
    const std::string rewritten = writeNumber(seconds);
    if (rewritten != choices.delayText) {
        choices.delayText = rewritten;
        host.delayTextChanged(rewritten);
    }
    // A GIF delay is an unsigned 16-bit count of hundredths.
    return uint16_t(std::clamp<int64_t>(roundHalfEven(seconds * 100.0), 0, 65535));
}

// Frames of the shared-palette strip held in memory before the rest goes to
// a temporary file. Small: the strip is read once, in order, so the system's
// file cache serves it as well, without counting against the run's memory.
constexpr size_t kStripMemoryBudget = size_t(8) << 20;

// One colour fewer than a GIF table holds, so the optimiser can still give a
// frame its transparent colour and keep only what changed.
constexpr int kSharedPaletteColours = 255;

// Remapped frames waiting to be written.
constexpr size_t kRemappedAhead = 3;

// The animated GIF under construction, with its shared-palette strip when
// every frame is to share one palette.
class GifAssembly {
public:
    GifAssembly(const OutputChoices& choices, bool sharedPalette)
        : sharedPalette_(sharedPalette), strip_(kStripMemoryBudget)
    {
        image_.ReductionMethod = reductionForItem(choices.colorReduction);
        image_.DitherKind = choices.dither ? gif::dkFloydSteinberg : gif::dkNearest;
        if (sharedPalette_)
            palette_.emplace(kSharedPaletteColours);
    }

    // One processed frame: counted into the shared palette and kept in the
    // strip, or straight into the image.
    void add(const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host)
    {
        if (sharedPalette_) {
            palette_->addPicture(picture);
            strip_.push(picture.bitsPerPixel() == 24 ? picture : picture.converted(24));
        } else {
            append(picture, choices, host);
        }
    }

    bool empty() const { return appended_ == 0 && strip_.empty(); }

    // Writes the animation to path, frames streamed as they are finished for
    // the shared palette. False when the file could not be written, with the
    // reason, naming the file, in `why`.
    bool save(const std::string& path, OutputChoices& choices, GenerationHost& host, OutputGenerator& generator,
              std::string& why)
    {
        bool ok = true;
        try {
            // Written beside the target and moved over it when complete, so a
            // failed save never leaves a broken file or spoils an existing one.
            imaging::AtomicFile file(path);
            // Messages name the file the user knows, not the temporary one.
            gif::TFileStream stream(file.open(), path);
            if (sharedPalette_)
                writeSharedPalette(stream, choices, host);
            else
                writeOwnPalettes(stream, generator);
            stream.Close();
            file.commit();
        } catch (const std::exception& e) {
            if (why.empty())
                why = e.what();
            ok = false;
        }
        return ok;
    }

private:
    void append(const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host)
    {
        gif::TGIFSubImage& frame = image_.Frames[image_.AddFrame(picture)];
        // The frame's pixels are what is written; its import cache would hold every frame twice.
        frame.CachedBitmap.reset();
        if (appended_++ == 0 && choices.cycle != kCycleOnce) {
            auto loop = std::make_unique<gif::TGIFAppExtNSLoop>(frame);
            loop->LoopCount = uint16_t(choices.loopSetting);
            frame.ExtensionBlocks.Add(std::move(loop));
        }
        auto control = std::make_unique<gif::TGIFGraphicControlExtension>(frame);
        control->DelayCentiseconds = delayCentiseconds(choices, host);
        frame.ExtensionBlocks.Add(std::move(control));
    }

    // Every frame has its own table; they are merged into a global one, so
    // the whole image is built before it is written.
    void writeOwnPalettes(gif::TFileStream& file, OutputGenerator& generator)
    {
        image_.OptimizeFrames(gif::foCrop | gif::foMerge | gif::foCleanup | gif::foColorMaps | gif::foReduceColors,
                              gif::rdNone, 8, gif::dkNearest);
        image_.BuildGlobalColorMap();
        image_.OnProgress = [&generator](const void*, gif::TProgressStage stage, int percent, bool,
                                         const gif::TRect&, const std::string&) {
            generator.gifProgress(stage, percent);
        };
        image_.SaveToStream(file);
    }

    // One palette of at most 256 colours for the whole strip of frames; each
    // frame, remapped to it, carries only its colours and is written as soon
    // as it is final.
    void writeSharedPalette(gif::TFileStream& file, OutputChoices& choices, GenerationHost& host)
    {
        host.gaugeRange(0, std::max<int>(0, int(strip_.size()) - 1));
        host.gaugeValue(0);
        host.processPendingMessages();
        host.setBusyCursor(true);
        struct BusyEnd {
            GenerationHost& host;
            ~BusyEnd() { host.setBusyCursor(false); }
        } busyEnd{host};

        palette_->makePalette();
        const bool dither = image_.DitherKind != gif::dkNearest;
        gif::TGIFStreamingWriter writer(image_, file, gif::foCrop | gif::foMerge | gif::foCleanup);
        // Frames are remapped on two threads of their own, odd and even
        // frames apart, while the ones before are optimised and written.
        std::mutex stripTaking;
        auto remapEveryOther = [&](size_t first, imaging::Remapper& remapper) {
            return [&, n = first, to = &remapper](FrameBitmap& indexed) mutable {
                FrameBitmap band;
                {
                    std::lock_guard lock(stripTaking);
                    if (n >= strip_.size())
                        return false;
                    strip_.take(n, band);
                }
                n += 2;
                indexed = to->remap(band, dither);
                return true;
            };
        };
        const std::unique_ptr<imaging::Remapper> evenRemapper = palette_->remapper();
        const std::unique_ptr<imaging::Remapper> oddRemapper = palette_->remapper();
        AheadQueue<FrameBitmap> even(kRemappedAhead, remapEveryOther(0, *evenRemapper));
        AheadQueue<FrameBitmap> odd(kRemappedAhead, remapEveryOther(1, *oddRemapper));
        FrameBitmap indexed;
        for (int n = 0; (n % 2 == 0 ? even : odd).next(indexed); ++n) {
            host.gaugeValue(n);
            host.waitPumping(10);
            append(indexed, choices, host);
            writer.FrameAdded();
            host.waitPumping(50);
        }
        writer.Finish();
    }

    gif::TGIFImage image_;
    bool sharedPalette_;
    int appended_ = 0;
    std::optional<imaging::Quantizer> palette_;
    FrameSpool strip_;
};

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

GenerationSummary OutputGenerator::generateOutput(OutputChoices& choices)
{
    GenerationSummary summary;
    host_.stopPreview();
    generationBusy_ = true;
    bool yesAll = false;

    if (choices.toFolder) {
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

    const bool animated = choices.format == OutputFormat::AnimatedGif;
    const bool wallLayout = clip_.wallLayout == WallLayout::TVWall;
    const OutputNameParts nameParts =
        outputNameParts(clip_.sourcePath, choices.toFolder, choices.folder, outputExtension(choices.format),
                        choices.fileName);

    clip_.rangeSeconds = clip_.currentRangeSeconds();
    clip_.rangeFrames = int32_t(SamplingRule::sourceFramesInRange(clip_));
    SamplingRule rule = SamplingRule::forClip(clip_);
    // Decoding starts at the first frame the run writes, not at the seek target.
    const auto firstInRange = std::find_if(frames_.records.begin(), frames_.records.end(),
                                           [](const FrameRecord& r) { return r.inRange; });
    const int64_t firstFrame = frameOfRecord(rule, firstInRange - frames_.records.begin());
    if (feed_)
        feed_->seek(rule.seekTargetUs());

    int total = int(std::count_if(frames_.records.begin(), frames_.records.end(),
                                  [](const FrameRecord& r) { return r.inRange; }));
    clip_.rangeFrames = total;
    stopRequested_ = false;
    host_.gaugeRange(0, total);
    host_.gaugeValue(0);
    host_.processPendingMessages();

    std::optional<GifAssembly> gifImage;
    if (animated)
        gifImage.emplace(choices, choices.colorReduction == 0 && !wallLayout);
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
        decodeAhead.emplace(decoder_, clip_, rule, inRange, total, firstFrame);
        feed = &*decodeAhead;
    }

    StillWriter stills;
    FrameBitmap picture;
    int64_t v = 0;
    int u = 0;
    bool writeFailed = false;
    while (true) {
        if (stopRequested_)
            break;
        host_.processPendingMessages();
        if (feed->endOfStream())
            break;
        if (!rule.takeNext()) {
            feed->decodeNext();
            host_.processPendingMessages();
            continue;
        }
        if (!feed->decodeNext())
            break;
        if (v >= int64_t(inRange.size()))
            break;
        if (!inRange[size_t(v)]) {
            ++v;
            continue;
        }
        ++v;
        const std::string name = outputName(nameParts, !animated && !wallLayout, u, total);
        clip_.lastOutputPath = name;
        host_.outputNamed(name);

        std::error_code error;
        if (!yesAll && fs::exists(name, error)) {
            const auto [text, hint] = overwriteQuestion(name);
            const SureAnswer answer = host_.ask(2, text, hint);
            if (answer.cancel) {
                ++summary.skipped;
                break;
            }
            if (!answer.result) {
                ++summary.skipped;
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
            feed->processed(v - 1, picture);
            host_.processPendingMessages();
            if (wallLayout) {
                const TVWall::Placement placement = wall.placeOnWall(picture, u >= total);
                if (placement == TVWall::Placement::Full)
                    break;
                if (placement == TVWall::Placement::Placed)
                    continue;
                picture = wall.wall();
            }
            if (animated) {
                gifImage->add(picture, choices, host_);
            } else if (const WriteResult r = stills.writeStill(picture, name, StillFormat(int(choices.format)),
                                                                 choices.still)) {
                summary.written.push_back(name);
            } else {
                summary.failures.push_back(r.message);
                writeFailed = true;
            }
        } catch (const std::exception&) {
            // A frame that fails is lost; the run goes on with the next one.
            continue;
        }
        if (u >= total)
            break;
    }
    decodeAhead.reset();

    if (stopRequested_) {
        summary.stopped = true;
        generationBusy_ = false;
        return summary;
    }

    host_.setWindowEnabled(false);
    if (animated && summary.skipped == 0 && !gifImage->empty()) {
        const std::string name = outputName(nameParts, false, 0, total);
        std::string why;
        if (gifImage->save(name, choices, host_, *this, why))
            summary.written.push_back(name);
        else {
            summary.failures.push_back(why);
            writeFailed = true;
        }
    }
    gifImage.reset();

    if (!summary.written.empty()) {
        host_.processPendingMessages();
        if (host_.ask(0, kFinishText, "").result)
            host_.openFolder(folderOf(clip_.lastOutputPath));
    } else if (writeFailed) {
        // Nothing could be written at all: say so rather than end in silence.
        host_.ask(1, kPathDisabledText, "");
    }
    host_.setWindowEnabled(true);
    host_.processPendingMessages();
    generationBusy_ = false;
    return summary;
}

}  // namespace fw
