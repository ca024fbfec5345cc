#include "app/core/SizeFitting.h"

#include "app/core/NumberText.h"
#include "app/core/Rounding.h"
#include "gif/GIFStream.h"
#include "platform/imaging/Resample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace fw {
namespace {

// Frames held in memory while fitting before the rest goes to a temporary
// file; every trial reads them again.
constexpr size_t kFitMemoryBudget = size_t(256) << 20;

// The sample a prediction encodes: runs of consecutive frames spread over the
// clip, since a GIF frame's cost depends on the frame before it.
constexpr size_t kSampleRuns = 4;
constexpr size_t kSampleRunLength = 3;

// How much of a prediction the first full encode is fitted to.
constexpr double kFirstTrust = 0.95;

// What fitting may spend on encodes (trial encodes of samples included), in
// encodes of every frame at the chosen settings: with the decoding, which
// it shares with an unlimited run, it stays within 2.5 times that run's time.
// Counted in pixels, not seconds, so the same limit gives the same file
// however busy the machine.
constexpr double kWorkBudget = 2.0;

// Each step narrows the picture to this share of the step before.
constexpr double kWidthStep = 0.85;
// Each step of motion keeps this share of the images per second.
constexpr double kRateStep = 0.8;

// Up to two decimals, trailing zeros dropped: "2", "1.93", "12.5".
std::string shortNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// The bytes of a GIF stream each frame takes (its extensions, descriptor,
// table and data), and the rest (header, screen, global table, trailer).
struct FramesBytes {
    std::vector<size_t> frames;
    size_t rest = 0;
};

FramesBytes framesBytes(const std::vector<uint8_t>& gif)
{
    FramesBytes parts;
    auto tableBytes = [](uint8_t packed) { return packed & 0x80 ? size_t(3) << ((packed & 7) + 1) : 0; };
    size_t at = gif.size() > 13 ? 13 + tableBytes(gif[10]) : gif.size();
    auto skipSubBlocks = [&] {
        while (at < gif.size() && gif[at] != 0)
            at += size_t(gif[at]) + 1;
        ++at;
    };
    size_t frameStart = at;
    while (at < gif.size() && gif[at] != 0x3B) {
        if (gif[at] == 0x21) {
            at += 2;
            skipSubBlocks();
        } else if (gif[at] == 0x2C && at + 10 < gif.size()) {
            at += 10 + tableBytes(gif[at + 9]) + 1;
            skipSubBlocks();
            parts.frames.push_back(std::min(at, gif.size()) - frameStart);
            frameStart = at;
        } else {
            break;
        }
    }
    size_t inFrames = 0;
    for (size_t n : parts.frames)
        inFrames += n;
    parts.rest = gif.size() - inFrames;
    return parts;
}

}  // namespace

std::optional<uint64_t> parseSizeLimit(const std::string& text)
{
    std::string number, unit;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        (std::isalpha(static_cast<unsigned char>(c)) || !unit.empty() ? unit : number) +=
            char(std::toupper(static_cast<unsigned char>(c)));
    }
    double scale = 1;
    if (unit == "K" || unit == "KB")
        scale = 1e3;
    else if (unit == "M" || unit == "MB")
        scale = 1e6;
    else if (!unit.empty() && unit != "B")
        return std::nullopt;
    const auto value = readNumber(number);
    if (number.empty() || !value || !std::isfinite(*value) || *value <= 0 || *value * scale > 1e15)
        return std::nullopt;
    const auto bytes = uint64_t(std::floor(*value * scale));
    return bytes > 0 ? std::optional<uint64_t>(bytes) : std::nullopt;
}

std::string sizeText(uint64_t bytes)
{
    if (bytes >= 1000000)
        return shortNumber(double(bytes) / 1e6) + " MB";
    if (bytes >= 1000)
        return shortNumber(double(bytes) / 1e3) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::vector<FitNotch> fittingLadder(int width, int height, double imagesPerSecond, const GifLook& chosen,
                                    bool sharedPalette)
{
    std::vector<FitNotch> ladder;
    FitNotch n{width, height, chosen};
    ladder.push_back(n);
    auto strengthen = [&](int lossy) {
        if (lossy > n.look.lossy) {
            n.look.lossy = lossy;
            ladder.push_back(n);
        }
    };
    auto fewerColours = [&](int colours) {
        if (sharedPalette && colours < n.look.colours) {
            n.look.colours = colours;
            ladder.push_back(n);
        }
    };
    auto narrower = [&](int w) {
        n.width = w;
        n.height = std::max(1, int(roundHalfEven(double(w) * height / std::max(1, width))));
        ladder.push_back(n);
    };
    std::vector<int> widths;
    for (double w = width * kWidthStep; width > kFitSmallestWidth; w *= kWidthStep) {
        widths.push_back(std::max(kFitSmallestWidth, int(std::lrint(w))));
        if (widths.back() == kFitSmallestWidth)
            break;
    }
    std::vector<double> frameSteps;
    for (double ips = imagesPerSecond * kRateStep; imagesPerSecond > kFitFewestImagesPerSecond; ips *= kRateStep) {
        frameSteps.push_back(imagesPerSecond / std::max(ips, kFitFewestImagesPerSecond));
        if (ips <= kFitFewestImagesPerSecond)
            break;
    }
    size_t w = 0;
    // Size alone goes down to about half the width.
    auto narrowerToHalf = [&] {
        const bool more = w < widths.size() && widths[w] * 2 >= width;
        if (more)
            narrower(widths[w++]);
        return more;
    };
    // Measured on the bench clips (PSNR against the source at equal size):
    // lossy coding costs least at first, in small steps, since on grainy
    // video a step of 10 to 15 takes a tenth of the file or more; then
    // fewer colours, which cost little on drawn pictures and some on
    // video, and no dithering; then a smaller picture in turns with
    // stronger lossy coding (narrowing smooths grain, most of a grainy
    // clip's bytes, at once, so it comes once colours have had their
    // turn). Fewer images per second cost most: every dropped image is
    // wrong wherever anything moves.
    for (int lossy : {10, 15, 20, 25})
        strengthen(lossy);
    fewerColours(128);
    strengthen(40);
    fewerColours(96);
    if (n.look.dither) {
        n.look.dither = false;
        ladder.push_back(n);
    }
    fewerColours(64);
    narrowerToHalf();
    strengthen(60);
    narrowerToHalf();
    for (int lossy : {80, 100})
        strengthen(lossy);
    narrowerToHalf();
    strengthen(130);
    narrowerToHalf();
    for (int lossy : {160, 200})
        strengthen(lossy);
    while (narrowerToHalf()) {
    }
    // Then size and motion in turns, so neither goes all the way alone.
    for (size_t f = 0; w < widths.size() || f < frameSteps.size();) {
        if (w < widths.size())
            narrower(widths[w++]);
        if (f < frameSteps.size()) {
            n.look.frameStep = frameSteps[f++];
            ladder.push_back(n);
        }
    }
    for (int colours : {32, kFitFewestColours})
        fewerColours(colours);
    return ladder;
}

std::string notchText(const FitNotch& notch, double imagesPerSecond, const GifLook& chosen)
{
    std::string text = std::to_string(notch.width) + " x " + std::to_string(notch.height) + ", " +
                       shortNumber(imagesPerSecond / notch.look.frameStep) + " images per second";
    if (notch.look.lossy > 0)
        text += ", lossy " + std::to_string(notch.look.lossy);
    if (notch.look.colours != chosen.colours)
        text += ", " + std::to_string(notch.look.colours) + " colours";
    if (notch.look.dither != chosen.dither)
        text += ", no dithering";
    return text;
}

SizeFitter::SizeFitter(const OutputChoices& choices, bool sharedPalette, double imagesPerSecond,
                       std::function<bool()> stopCheck)
    : choices_(choices),
      sharedPalette_(sharedPalette),
      imagesPerSecond_(imagesPerSecond),
      stopCheck_(std::move(stopCheck)),
      frames_(kFitMemoryBudget)
{
}

void SizeFitter::checkStop() const
{
    if (stopCheck_ && stopCheck_())
        throw EncodeStopped{};
}

void SizeFitter::add(const FrameBitmap& picture)
{
    if (frames_.empty())
        ladder_ = fittingLadder(picture.width(), picture.height(), imagesPerSecond_, chosenLook(choices_),
                                sharedPalette_);
    frames_.push(picture.bitsPerPixel() == 24 ? picture : picture.converted(24));
}

std::vector<size_t> SizeFitter::keptFrames(const FitNotch& notch) const
{
    std::vector<size_t> kept;
    for (size_t j = 0;; ++j) {
        // A hair over the step, so 2.0 steps land on whole frames.
        const auto i = size_t(std::floor(double(j) * notch.look.frameStep + 1e-9));
        if (i >= frames_.size())
            return kept;
        if (kept.empty() || i > kept.back())
            kept.push_back(i);
    }
}

double SizeFitter::encodeWork(const FitNotch& notch, size_t frames) const
{
    const FitNotch& chosen = ladder_.front();
    return double(frames) * notch.width * notch.height /
           (double(std::max<size_t>(1, frames_.size())) * chosen.width * chosen.height);
}

void SizeFitter::encode(GifAssembly& gif, const FitNotch& notch, const std::vector<size_t>& frames,
                        OutputChoices& choices, GenerationHost& host)
{
    work_ += encodeWork(notch, frames.size());
    FrameBitmap picture;
    for (size_t k = 0; k < frames.size(); ++k) {
        checkStop();
        frames_.read(frames[k], picture);
        if (picture.width() != notch.width || picture.height() != notch.height)
            picture = resample(picture, notch.width, notch.height, ResampleFilter::BSpline);
        // Shown until the next kept frame, so the play time stays the same.
        const size_t next = k + 1 < frames.size() ? frames[k + 1] : frames_.size();
        gif.add(picture, choices, host, int(std::max<size_t>(1, next - frames[k])));
    }
}

std::vector<uint8_t> SizeFitter::encoded(const FitNotch& notch, const std::vector<size_t>& frames)
{
    // Trial encodes run without showing anything.
    QuietHost quiet;
    OutputChoices choices = choices_;
    GifAssembly gif(choices, notch.look, sharedPalette_);
    gif.setStopCheck(stopCheck_);
    encode(gif, notch, frames, choices, quiet);
    gif::TMemoryStream stream;
    gif.write(stream, choices, quiet);
    return stream.Bytes();
}

uint64_t SizeFitter::predictedSize(size_t notch)
{
    if (const auto known = predicted_.find(notch); known != predicted_.end())
        return known->second;
    const FitNotch& n = ladder_.at(notch);
    const std::vector<size_t> kept = keptFrames(n);
    uint64_t size;
    if (kept.size() <= kSampleRuns * kSampleRunLength) {
        size = encoded(n, kept).size();
    } else {
        std::vector<size_t> runs;
        for (size_t r = 0; r < kSampleRuns; ++r) {
            const size_t first = r * (kept.size() - kSampleRunLength) / (kSampleRuns - 1);
            for (size_t k = 0; k < kSampleRunLength; ++k)
                runs.push_back(kept[first + k]);
        }
        const std::vector<uint8_t> bytes = encoded(n, runs);
        // A run's first frame follows a jump, as the file's first frame
        // follows nothing; the others give what each following frame adds.
        const FramesBytes parts = framesBytes(bytes);
        double firsts = 0, following = 0;
        for (size_t i = 0; i < parts.frames.size(); ++i)
            (i % kSampleRunLength == 0 ? firsts : following) += double(parts.frames[i]);
        firsts /= double(kSampleRuns);
        following /= double(kSampleRuns * (kSampleRunLength - 1));
        size = uint64_t(std::llround(double(parts.rest) + firsts + following * double(kept.size() - 1)));
    }
    predicted_[notch] = size;
    return size;
}

size_t SizeFitter::firstFitting(size_t from, double ratio, uint64_t limit)
{
    // Predictions fall along the ladder, so the fit is looked for by halves;
    // past a notch that just missed it is near, so first in growing strides.
    auto fits = [&](size_t notch) { return double(predictedSize(notch)) * ratio <= double(limit); };
    const size_t last = ladder_.size() - 1;
    size_t low = from, high = last;
    if (from > 0) {
        high = from;
        for (size_t stride = 1; high < last && !fits(high); stride *= 2) {
            low = high + 1;
            high = std::min(last, from + stride);
        }
    }
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (fits(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

std::string SizeFitter::estimate(uint64_t limit)
{
    try {
        if (limit == 0)
            return "Estimated size: " + sizeText(predictedSize(0));
        const size_t notch = firstFitting(0, 1.0, limit);
        return "Estimated size under " + sizeText(limit) + ": " + sizeText(predictedSize(notch)) + ", " +
               notchText(ladder_[notch], imagesPerSecond_, chosenLook(choices_));
    } catch (const EncodeStopped&) {
        return {};
    }
}

SizeFitter::Outcome SizeFitter::save(const std::string& path, OutputChoices& choices, GenerationHost& host,
                                     const std::function<void(int, int)>& progress)
{
    std::optional<Outcome> fitted;
    try {
        return fit(path, choices, host, progress, fitted);
    } catch (const EncodeStopped&) {
        // The unfinished file went as the encode unwound; any earlier file
        // is untouched. A stop while a better file is tried keeps the one
        // that fits.
        if (fitted)
            return *fitted;
        Outcome stopped;
        stopped.stopped = true;
        return stopped;
    }
}

SizeFitter::Outcome SizeFitter::fit(const std::string& path, OutputChoices& choices, GenerationHost& host,
                                    const std::function<void(int, int)>& progress, std::optional<Outcome>& fitted)
{
    const uint64_t limit = choices.maxSizeBytes;
    const GifLook chosen = chosenLook(choices_);
    const std::string under = "Fitted under " + sizeText(limit) + ": ";
    // Predictions miss by some percent either way: the first full encode is
    // tried a little optimistically, since one that is too large costs an
    // encode while one that fits by too much costs quality.
    size_t notch = firstFitting(0, kFirstTrust, limit);
    // Notches before this one are known to be too large.
    size_t better = 0;
    while (true) {
        const FitNotch& n = ladder_[notch];
        const bool cheapest = notch + 1 == ladder_.size();
        uint64_t size = 0;
        std::string why;
        GifAssembly gif(choices, n.look, sharedPalette_, progress);
        gif.setStopCheck(stopCheck_);
        encode(gif, n, keptFrames(n), choices, host);
        // The file is checked as written, before it replaces anything.
        const bool written = gif.save(path, choices, host, why, [&](uint64_t bytes) {
            size = bytes;
            if (bytes <= limit)
                return true;
            if (!cheapest || fitted)
                return false;
            return host.ask(0,
                            "The GIF cannot be made smaller than " + sizeText(bytes) + ",\rover the limit of " +
                                sizeText(limit) + ".\rWrite it anyway?",
                            "")
                .result;
        });
        // How far the prediction missed: it corrects the predictions for the next notch.
        const double missed = double(size) / double(std::max<uint64_t>(1, predictedSize(notch)));
        if (written && size > limit)
            return {true, false, "Over the limit of " + sizeText(limit) + ": " + sizeText(size) + ", " +
                                     notchText(n, imagesPerSecond_, chosen)};
        if (written) {
            fitted = Outcome{true, false, under + sizeText(size) + ", " + notchText(n, imagesPerSecond_, chosen)};
            // Room left under the limit: the best notch not known to be too
            // large that the predictions, corrected by how this one came
            // out, expect to fit, when the time allows one more encode.
            if (notch == better)
                return *fitted;
            const size_t candidate = firstFitting(better, missed, limit);
            if (candidate >= notch || work_ + encodeWork(ladder_[candidate], keptFrames(ladder_[candidate]).size()) >
                                          kWorkBudget)
                return *fitted;
            notch = candidate;
            continue;
        }
        if (fitted)
            return *fitted;
        if (!why.empty())
            return {false, true, why};
        if (cheapest)
            return {false, false, "Cannot fit under " + sizeText(limit) + ": the smallest GIF reached is " + sizeText(size) +
                               " (" + notchText(n, imagesPerSecond_, chosen) + "); nothing was written."};
        // Too large: the next notch the corrected predictions expect to
        // fit; at least one cheaper.
        better = notch + 1;
        notch = firstFitting(better, std::max(1.0, missed), limit);
    }
}

}  // namespace fw
