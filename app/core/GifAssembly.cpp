#include "app/core/GifAssembly.h"

#include "app/core/AheadQueue.h"
#include "app/core/NumberText.h"
#include "app/core/Rounding.h"
#include "gif/GIFStream.h"
#include "gif/StreamingWriter.h"
#include "platform/imaging/AtomicFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

namespace fw {

// The frame delay the animations take from the delay field: the field read
// as seconds (0.1 when it is no number), written back as the number it was read as.
uint16_t frameDelayCentiseconds(OutputChoices& choices, GenerationHost& host, int shownFor)
{
    const double seconds = readNumber(choices.delayText).value_or(0.1);
    const std::string rewritten = writeNumber(seconds);
    if (rewritten != choices.delayText) {
        choices.delayText = rewritten;
        host.delayTextChanged(rewritten);
    }
    // A GIF delay is an unsigned 16-bit count of hundredths.
    return uint16_t(std::clamp<int64_t>(roundHalfEven(seconds * 100.0) * shownFor, 0, 65535));
}

namespace {

// Remapped frames waiting to be written.
constexpr size_t kRemappedAhead = 3;

int squaredDistance(const Rgb& a, const uint8_t* bgr)
{
    const int db = a.b - bgr[0], dg = a.g - bgr[1], dr = a.r - bgr[2];
    return db * db + dg * dg + dr * dr;
}

// Pixels whose colour on screen is still within `hold` a channel (as a
// squared distance in RGB) of the new picture, or closer to it than the
// new index, keep the index they showed, so the optimiser finds them
// unchanged and writes only the rectangle that changed, the rest
// transparent. `shown` is the frame before as shown; both share the palette.
void keepUnchangedPixels(FrameBitmap& indexed, const FrameBitmap& picture, const FrameBitmap& shown, int hold)
{
    if (shown.width() != indexed.width() || shown.height() != indexed.height())
        return;
    const int keptColourError = hold * hold * 3;
    const std::vector<Rgb>& palette = indexed.colorTable();
    const int bytes = picture.bitsPerPixel() / 8;
    for (int y = 0; y < indexed.height(); ++y) {
        uint8_t* row = indexed.scanLine(y);
        const uint8_t* before = shown.scanLine(y);
        const uint8_t* source = picture.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x, source += bytes) {
            if (row[x] == before[x] || before[x] >= palette.size())
                continue;
            const int kept = squaredDistance(palette[before[x]], source);
            if (kept <= keptColourError || kept <= squaredDistance(palette[row[x]], source))
                row[x] = before[x];
        }
    }
}

// The pixels of the picture within `hold` a channel of what `shown` shows:
// expected to stay as they are. None when nothing is shown yet.
std::vector<uint8_t> pixelsWithinHold(const FrameBitmap& picture, const FrameBitmap& shown, int hold)
{
    std::vector<uint8_t> within(size_t(picture.width()) * size_t(picture.height()), 0);
    if (shown.width() != picture.width() || shown.height() != picture.height())
        return within;
    const int keptColourError = hold * hold * 3;
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* source = picture.scanLine(y);
        const uint8_t* before = shown.scanLine(y);
        uint8_t* out = within.data() + size_t(y) * size_t(picture.width());
        for (int x = 0; x < picture.width(); ++x, source += 3, before += 3)
            out[x] = squaredDistance(Rgb{before[2], before[1], before[0]}, source) <= keptColourError;
    }
    return within;
}

// After remapping to the frame's own palette, the pixels whose colour on
// screen is at least as close to the picture as their new one stay too.
// `screen` (true colour) is what the frames so far show, updated with this
// one; true when any pixel kept what it showed.
bool keepCloserShownPixels(FrameBitmap& indexed, int keptIndex, const FrameBitmap& picture, FrameBitmap& screen)
{
    const bool first = screen.width() != picture.width() || screen.height() != picture.height();
    if (first)
        screen = FrameBitmap(picture.width(), picture.height(), 24);
    const std::vector<Rgb>& palette = indexed.colorTable();
    bool anyKept = false;
    for (int y = 0; y < indexed.height(); ++y) {
        uint8_t* row = indexed.scanLine(y);
        const uint8_t* source = picture.scanLine(y);
        uint8_t* shown = screen.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x, source += 3, shown += 3) {
            if (!first && (row[x] == keptIndex ||
                           squaredDistance(Rgb{shown[2], shown[1], shown[0]}, source) <=
                               squaredDistance(palette[row[x]], source))) {
                row[x] = uint8_t(keptIndex);
                anyKept = true;
                continue;
            }
            const Rgb& c = palette[row[x]];
            shown[0] = c.b, shown[1] = c.g, shown[2] = c.r;
        }
    }
    return anyKept;
}

// The gauge counts the strip's frames and the cursor shows work while they
// are written.
struct StripWriting {
    explicit StripWriting(GenerationHost& host, size_t frames) : host(host)
    {
        host.gaugeRange(0, std::max<int>(0, int(frames) - 1));
        host.gaugeValue(0);
        host.processPendingMessages();
        host.setBusyCursor(true);
    }
    ~StripWriting() { host.setBusyCursor(false); }
    StripWriting(const StripWriting&) = delete;
    StripWriting& operator=(const StripWriting&) = delete;
    GenerationHost& host;
};

}  // namespace

GifLook chosenLook(const OutputChoices& choices)
{
    GifLook look;
    look.dither = choices.dither;
    look.lossy = choices.lossy;
    return look;
}

GifAssembly::GifAssembly(const OutputChoices& choices, const GifLook& look, bool sharedPalette,
                         std::function<void(int, int)> progress)
    : look_(look), sharedPalette_(sharedPalette), order_(choices.play), spooled_(sharedPalette || !choices.play.plain()),
      progress_(std::move(progress)), strip_(kStripMemoryBudget)
{
    image_.ReductionMethod = reductionForItem(choices.colorReduction);
    image_.DitherKind = look.dither ? gif::dkFloydSteinberg : gif::dkNearest;
    image_.LossyStrength = look.lossy;
    if (sharedPalette_ && !look.palettePerFrame)
        palette_.emplace(look.colours);
}

void GifAssembly::add(const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host, int shownFor)
{
    if (spooled_) {
        if (palette_)
            palette_->addPicture(picture);
        strip_.push(picture.bitsPerPixel() == 24 ? picture : picture.converted(24));
        stripShownFor_.push_back(shownFor);
    } else {
        append(picture, choices, host, shownFor);
    }
}

void GifAssembly::write(gif::TStream& stream, OutputChoices& choices, GenerationHost& host)
{
    sequence_ = playSequence(strip_.size(), order_);
    if (sharedPalette_ && look_.palettePerFrame) {
        writePalettePerFrame(stream, choices, host);
        return;
    }
    if (sharedPalette_) {
        writeSharedPalette(stream, choices, host);
        return;
    }
    appendInPlayOrder(choices, host);
    writeOwnPalettes(stream);
}

bool GifAssembly::save(const std::string& path, OutputChoices& choices, GenerationHost& host, std::string& why,
                       const std::function<bool(uint64_t)>& accept)
{
    try {
        // Written beside the target and moved over it when complete, so a
        // failed save never leaves a broken file or spoils an existing one.
        imaging::AtomicFile file(path);
        {
            // Messages name the file the user knows, not the temporary one.
            gif::TFileStream stream(file.open(), path);
            write(stream, choices, host);
            stream.Close();
        }
        if (accept && !accept(std::filesystem::file_size(file.tempPath())))
            return false;
        file.commit();
    } catch (const std::exception& e) {
        if (why.empty())
            why = e.what();
        return false;
    }
    return true;
}

void GifAssembly::appendInPlayOrder(OutputChoices& choices, GenerationHost& host)
{
    FrameBitmap picture;
    for (size_t n = 0; n < sequence_.size(); ++n) {
        strip_.read(sequence_[n], picture);
        append(picture, choices, host, stripShownFor_[sequence_[n]], n + 1 == sequence_.size());
    }
}

void GifAssembly::append(const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host, int shownFor,
                         bool last)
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
    const uint16_t delay = frameDelayCentiseconds(choices, host, shownFor);
    control->DelayCentiseconds = last ? uint16_t(lastDelayCentiseconds(delay, order_)) : delay;
    frame.ExtensionBlocks.Add(std::move(control));
}

// Every frame has its own table; they are merged into a global one, so the
// whole image is built before it is written.
void GifAssembly::writeOwnPalettes(gif::TStream& stream)
{
    image_.OptimizeFrames(gif::foCrop | gif::foMerge | gif::foCleanup | gif::foColorMaps | gif::foReduceColors,
                          gif::rdNone, 8, gif::dkNearest);
    image_.BuildGlobalColorMap();
    if (progress_)
        image_.OnProgress = [this](const void*, gif::TProgressStage stage, int percent, bool, const gif::TRect&,
                                   const std::string&) { progress_(stage, percent); };
    image_.SaveToStream(stream);
}

void GifAssembly::stripFrameDone(int n, GenerationHost& host)
{
    host.gaugeValue(n);
    host.waitPumping(10);
    if (stopCheck_ && stopCheck_())
        throw EncodeStopped{};
}

// One palette for the whole strip of frames; each frame, remapped to it,
// carries only its colours and is written as soon as it is final.
void GifAssembly::writeSharedPalette(gif::TStream& stream, OutputChoices& choices, GenerationHost& host)
{
    const StripWriting writing(host, sequence_.size());
    palette_->makePalette();
    const bool dither = image_.DitherKind != gif::dkNearest;
    gif::TGIFStreamingWriter writer(image_, stream, gif::foCrop | gif::foMerge | gif::foCleanup);
    // Frames are remapped on two threads of their own, odd and even frames
    // apart, while the ones before are optimised and written.
    struct Remapped {
        FrameBitmap picture, indexed;
    };
    std::mutex stripTaking;
    auto remapEveryOther = [&](size_t first, imaging::Remapper& remapper) {
        return [&, n = first, to = &remapper](Remapped& out) mutable {
            {
                std::lock_guard lock(stripTaking);
                if (n >= sequence_.size())
                    return false;
                // A bounce shows a frame twice: it stays in the strip for the way back.
                if (order_.bounce)
                    strip_.read(sequence_[n], out.picture);
                else
                    strip_.take(sequence_[n], out.picture);
            }
            n += 2;
            out.indexed = to->remap(out.picture, dither);
            return true;
        };
    };
    const std::unique_ptr<imaging::Remapper> evenRemapper = palette_->remapper();
    const std::unique_ptr<imaging::Remapper> oddRemapper = palette_->remapper();
    AheadQueue<Remapped> even(kRemappedAhead, remapEveryOther(0, *evenRemapper));
    AheadQueue<Remapped> odd(kRemappedAhead, remapEveryOther(1, *oddRemapper));
    Remapped remapped;
    FrameBitmap shown;
    for (int n = 0; (n % 2 == 0 ? even : odd).next(remapped); ++n) {
        stripFrameDone(n, host);
        FrameBitmap& indexed = remapped.indexed;
        keepUnchangedPixels(indexed, remapped.picture, shown, look_.hold);
        shown = indexed;
        append(indexed, choices, host, stripShownFor_[sequence_[size_t(n)]], size_t(n) + 1 == sequence_.size());
        writer.FrameAdded();
        host.waitPumping(50);
    }
    writer.Finish();
}

// Each frame's palette is made for the pixels that change in it, against the
// frame before in play order, on two threads of their own, odd and even
// frames apart; each frame is then remapped over what the frames before left
// on screen, in order, the pixels that stay transparent.
void GifAssembly::writePalettePerFrame(gif::TStream& stream, OutputChoices& choices, GenerationHost& host)
{
    const StripWriting writing(host, sequence_.size());
    const bool dither = image_.DitherKind != gif::dkNearest;
    gif::TGIFStreamingWriter writer(image_, stream, gif::foCrop | gif::foMerge | gif::foCleanup);
    struct Planned {
        FrameBitmap picture;
        std::unique_ptr<imaging::FramePalette> palette;
    };
    std::mutex stripReading;
    auto planEveryOther = [&](size_t first) {
        return [&, n = first](Planned& out) mutable {
            FrameBitmap before;
            {
                std::lock_guard lock(stripReading);
                if (n >= sequence_.size())
                    return false;
                // Read, not taken: the frame is also the one before the next.
                strip_.read(sequence_[n], out.picture);
                if (n > 0)
                    strip_.read(sequence_[n - 1], before);
            }
            n += 2;
            // What will stay is known only once the frame before is final;
            // the picture before stands in for it.
            out.palette = std::make_unique<imaging::FramePalette>(
                out.picture, pixelsWithinHold(out.picture, before, look_.hold), look_.colours);
            return true;
        };
    };
    AheadQueue<Planned> even(kRemappedAhead, planEveryOther(0));
    AheadQueue<Planned> odd(kRemappedAhead, planEveryOther(1));
    Planned planned;
    FrameBitmap screen;
    for (int n = 0; (n % 2 == 0 ? even : odd).next(planned); ++n) {
        stripFrameDone(n, host);
        int keptIndex = -1;
        FrameBitmap indexed = planned.palette->remap(
            planned.picture, pixelsWithinHold(planned.picture, screen, look_.hold), dither, keptIndex);
        const bool anyKept = keepCloserShownPixels(indexed, keptIndex, planned.picture, screen);
        append(indexed, choices, host, stripShownFor_[sequence_[size_t(n)]], size_t(n) + 1 == sequence_.size());
        if (anyKept) {
            gif::TGIFGraphicControlExtension& control = *image_.Frames[image_.Frames.Count() - 1].ControlExtension;
            control.SetTransparentIndex(keptIndex);
            control.SetTransparentFlag(true);
        }
        writer.FrameAdded();
        host.waitPumping(50);
    }
    writer.Finish();
}

}  // namespace fw
