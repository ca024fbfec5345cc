#include "app/core/SizeFitting.h"

#include "app/core/GifPictures.h"
#include "app/core/NumberText.h"
#include "app/core/Rounding.h"
#include "gif/GIFStream.h"
#include "platform/imaging/Resample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <utility>

namespace fw {
namespace {

// Frames held in memory while fitting before the rest goes to a temporary
// file; every trial reads them again.
constexpr size_t kFitMemoryBudget = size_t(256) << 20;

// The sample a prediction encodes: runs of consecutive frames spread over the
// clip, since a GIF frame's cost depends on the frame before it (runs of
// three predicted grainy video some percent too small).
constexpr size_t kSampleRuns = 3;
constexpr size_t kSampleRunLength = 4;

// Predictions miss by some percent either way (lossy coding on grainy video
// most). The chosen settings are tried when their prediction is a little
// over the limit, since a limit they meet must change nothing; other
// notches when it is a little under, as a file too large costs an encode
// and then a notch more than one that fits by a little.
constexpr double kChosenTrust = 0.95;
constexpr double kTrust = 1.03;

// What fitting may spend on encodes (trial encodes of samples included), in
// encodes of every frame at the chosen settings: with the decoding, which
// it shares with an unlimited run, it stays within 2.5 times that run's time.
// Counted in pixels, not seconds, so the same limit gives the same file
// however busy the machine.
constexpr double kWorkBudget = 2.0;
// Once the search for a limit has spent this much, no narrower width is tried.
constexpr double kSearchWork = 1.4;

// Each step narrows the picture to this share of the step before.
constexpr double kWidthStep = 0.85;
// The widths a limit chooses among are this many percent of the chosen width
// apart. Grainy video held still with a palette for each frame gains from
// the finer step: the 1080p bench clip at a quarter of its size fits 95 %
// wide for 34.05 dB in 3.7 MB, where 90 % wide gave 33.97 dB in 4.0 MB.
constexpr int kFitWidthPercentStep = 5;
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

namespace {

// Builds a ladder one step at a time, each step one knob cheaper.
class LadderSteps {
public:
    LadderSteps(int width, int height, double imagesPerSecond, const GifLook& chosen, bool sharedPalette)
        : n_{width, height, chosen}, width_(width), height_(height), sharedPalette_(sharedPalette)
    {
        ladder.push_back(n_);
        for (double w = width * kWidthStep; width > kFitSmallestWidth; w *= kWidthStep) {
            widths.push_back(std::max(kFitSmallestWidth, int(std::lrint(w))));
            if (widths.back() == kFitSmallestWidth)
                break;
        }
        for (double ips = imagesPerSecond * kRateStep; imagesPerSecond > kFitFewestImagesPerSecond;
             ips *= kRateStep) {
            frameSteps_.push_back(imagesPerSecond / std::max(ips, kFitFewestImagesPerSecond));
            if (ips <= kFitFewestImagesPerSecond)
                break;
        }
    }

    std::vector<FitNotch> ladder;
    // The narrower widths, each a step below the one before, down to the smallest.
    std::vector<int> widths;

    void holdLonger(int hold)
    {
        if (hold > n_.look.hold) {
            n_.look.hold = hold;
            ladder.push_back(n_);
        }
    }
    void strengthen(int lossy)
    {
        if (lossy > n_.look.lossy) {
            n_.look.lossy = lossy;
            ladder.push_back(n_);
        }
    }
    void fewerColours(int colours)
    {
        if (sharedPalette_ && colours < n_.look.colours) {
            n_.look.colours = colours;
            ladder.push_back(n_);
        }
    }
    void noDithering()
    {
        if (n_.look.dither) {
            n_.look.dither = false;
            ladder.push_back(n_);
        }
    }
    // The next narrower width; false when there is none.
    bool narrower()
    {
        if (w_ >= widths.size())
            return false;
        n_.width = widths[w_++];
        n_.height = heightAt(n_.width);
        ladder.push_back(n_);
        return true;
    }
    // Straight to `width`; later narrowing goes on below it.
    void narrowTo(int width)
    {
        n_.width = width;
        n_.height = heightAt(width);
        ladder.push_back(n_);
        while (w_ < widths.size() && widths[w_] >= width)
            ++w_;
    }
    // Size alone goes down to about half the width.
    bool narrowerToHalf() { return w_ < widths.size() && widths[w_] * 2 >= width_ && narrower(); }
    int heightAt(int width) const
    {
        return std::max(1, int(roundHalfEven(double(width) * height_ / std::max(1, width_))));
    }
    // Size and motion in turns, so neither goes all the way alone.
    void sizeAndMotionInTurns()
    {
        for (size_t f = 0; w_ < widths.size() || f < frameSteps_.size();) {
            narrower();
            if (f < frameSteps_.size()) {
                n_.look.frameStep = frameSteps_[f++];
                ladder.push_back(n_);
            }
        }
    }

private:
    FitNotch n_;
    int width_, height_;
    bool sharedPalette_;
    std::vector<double> frameSteps_;
    size_t w_ = 0;
};

// The gentlest encoding steps, by PSNR per byte on the bench clips: lossy
// coding in small steps (on grainy video a step of 10 to 15 takes a tenth
// of the file), then fewer colours, which cost little on drawn pictures and
// some on video, and no dithering.
void gentleSteps(LadderSteps& steps)
{
    for (int lossy : {10, 15, 20, 25})
        steps.strengthen(lossy);
    steps.fewerColours(128);
    steps.strengthen(40);
    steps.fewerColours(96);
    steps.noDithering();
    steps.fewerColours(64);
}

// Every encoding step at one picture size, after gentle lossy coding in the
// order given: on grainy video lossy coding costs least, on drawn
// pictures fewer colours do.
void encodingSteps(LadderSteps& steps, FitOrder order)
{
    auto fewerColours = [&](std::initializer_list<int> counts) {
        for (int colours : counts) {
            steps.fewerColours(colours);
            if (colours == 96)
                steps.noDithering();
        }
    };
    auto strengthen = [&](std::initializer_list<int> strengths) {
        for (int lossy : strengths)
            steps.strengthen(lossy);
    };
    if (order == FitOrder::LossyFirst) {
        // Fine steps: on grainy video each takes a large share of the file
        // (on the camera-like bench clip, with one shared palette, lossy 20
        // takes 14 %, 40 takes 40 %). Grain held still costs less there
        // than either alone: at about 4.5 MB lossy 25 with colours held
        // within 8 shows 34.1 dB (34.8 with a palette for each frame), lossy
        // 40 within 7 33.9, within 9 alone 33.8, and 64 colours, lossy 25
        // and no dithering 33.7. Held within more than 8, slowly changing
        // areas lag visibly over a whole clip, which the sample's short
        // runs do not show: the test card at three quarters of its size
        // chose within 12 for 36.6 dB where 96 colours give 37.1. With a
        // palette for each frame a step of the bound takes some 15 % of a
        // grainy file, a lossy step 2 to 5 %, so lossy 20 comes at 6 too:
        // without it the camera-like clip at three quarters of its size
        // fell from 7.1 MB to 6.0 MB in one step, 35.9 dB where 6.6 MB
        // shows 36.6.
        for (const auto& [hold, lossy] : {std::pair{5, 10}, {6, 15}, {6, 20}, {7, 20}, {7, 25}, {8, 25}, {8, 30}}) {
            steps.holdLonger(hold);
            steps.strengthen(lossy);
        }
        strengthen({33, 36, 40, 45, 50, 55, 60, 65, 70, 75, 80, 90, 100});
        fewerColours({128, 96, 64});
        strengthen({130});
        fewerColours({48});
        strengthen({160});
        fewerColours({32});
        strengthen({200});
        fewerColours({24});
    } else {
        strengthen({10, 15, 20, 25});
        fewerColours({128, 96, 80, 64, 56, 48, 40, 32});
        strengthen({40, 60, 80});
        fewerColours({24});
        strengthen({100, 130, 160, 200});
    }
    steps.fewerColours(kFitFewestColours);
}

}  // namespace

std::vector<FitNotch> fittingLadder(int width, int height, double imagesPerSecond, const GifLook& chosen,
                                    bool sharedPalette)
{
    LadderSteps steps(width, height, imagesPerSecond, chosen, sharedPalette);
    // After the gentle steps, a smaller picture in turns with stronger lossy
    // coding: narrowing smooths grain, most of a grainy clip's bytes, at
    // once. Fewer images per second cost most: every dropped image is wrong
    // wherever anything moves.
    gentleSteps(steps);
    steps.narrowerToHalf();
    steps.strengthen(60);
    steps.narrowerToHalf();
    for (int lossy : {80, 100})
        steps.strengthen(lossy);
    steps.narrowerToHalf();
    steps.strengthen(130);
    steps.narrowerToHalf();
    for (int lossy : {160, 200})
        steps.strengthen(lossy);
    while (steps.narrowerToHalf()) {
    }
    steps.sizeAndMotionInTurns();
    for (int colours : {32, kFitFewestColours})
        steps.fewerColours(colours);
    return steps.ladder;
}

std::vector<int> fittingWidths(int width)
{
    // Fine steps: on grainy video the first few percent of narrowing take
    // the most bytes.
    std::vector<int> widths{width};
    for (int percent = 100 - kFitWidthPercentStep; percent >= 50; percent -= kFitWidthPercentStep) {
        const int w = std::max(kFitSmallestWidth, int(std::lrint(width * percent / 100.0)));
        if (w < widths.back())
            widths.push_back(w);
    }
    return widths;
}

std::vector<FitNotch> narrowedLadder(int width, int height, double imagesPerSecond, const GifLook& chosen,
                                     bool sharedPalette, int narrowedWidth, FitOrder order)
{
    LadderSteps steps(width, height, imagesPerSecond, chosen, sharedPalette);
    if (narrowedWidth < width)
        steps.narrowTo(narrowedWidth);
    encodingSteps(steps, order);
    steps.sizeAndMotionInTurns();
    return steps.ladder;
}

std::string notchText(const FitNotch& notch, double imagesPerSecond, const GifLook& chosen)
{
    std::string text = std::to_string(notch.width) + " x " + std::to_string(notch.height) + ", " +
                       shortNumber(imagesPerSecond / notch.look.frameStep) + " images per second";
    if (notch.look.lossy > 0)
        text += ", lossy " + std::to_string(notch.look.lossy);
    if (notch.look.hold != chosen.hold)
        text += ", colours held within " + std::to_string(notch.look.hold);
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

SizeFitter::TrialKey SizeFitter::key(const FitNotch& n)
{
    return std::make_tuple(n.width, n.height, n.look.colours, n.look.dither, n.look.lossy, n.look.hold,
                           n.look.frameStep, n.look.palettePerFrame);
}

const SizeFitter::Trial& SizeFitter::trial(const FitNotch& n)
{
    if (const auto known = trials_.find(key(n)); known != trials_.end())
        return known->second;
    const std::vector<size_t> kept = keptFrames(n);
    Trial t;
    if (kept.size() <= kSampleRuns * kSampleRunLength) {
        const std::vector<uint8_t> bytes = encoded(n, kept);
        t = {bytes.size(), errorOf(bytes, kept, kept.size())};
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
        t = {uint64_t(std::llround(double(parts.rest) + firsts + following * double(kept.size() - 1))),
             errorOf(bytes, runs, kSampleRunLength)};
    }
    return trials_[key(n)] = t;
}

double SizeFitter::errorOf(const std::vector<uint8_t>& gif, const std::vector<size_t>& frames, size_t runLength)
{
    const std::vector<FrameBitmap> shown = shownPictures(gif);
    const std::vector<size_t> sequence = playSequence(frames.size(), choices_.play);
    if (shown.size() != sequence.size())
        return std::numeric_limits<double>::infinity();
    // Almost every frame of a whole clip follows the one before, and what
    // it shows depends on it (colours held from it): the frames that start
    // a run, shown after a jump, would make holding colours look better
    // than it is over a clip. They count only when nothing else is shown.
    std::vector<size_t> measured;
    for (size_t k = 1; k < shown.size(); ++k)
        if (sequence[k] / runLength == sequence[k - 1] / runLength &&
            (sequence[k] == sequence[k - 1] + 1 || sequence[k] + 1 == sequence[k - 1]))
            measured.push_back(k);
    if (measured.empty()) {
        measured.resize(shown.size());
        std::iota(measured.begin(), measured.end(), size_t(0));
    }
    const FitNotch& chosen = ladder_.front();
    double sum = 0;
    FrameBitmap frame;
    for (const size_t k : measured) {
        checkStop();
        frames_.read(frames[sequence[k]], frame);
        // A narrower picture is seen scaled back up to the frames' size.
        const FrameBitmap picture = shown[k].width() == chosen.width && shown[k].height() == chosen.height
                                        ? shown[k]
                                        : resample(shown[k], chosen.width, chosen.height, ResampleFilter::Lanczos3);
        for (int y = 0; y < chosen.height; ++y) {
            const uint8_t *a = picture.scanLine(y), *b = frame.scanLine(y);
            for (int x = 0; x < chosen.width * 3; ++x) {
                const int d = a[x] - b[x];
                sum += d * d;
            }
        }
    }
    return sum / (double(measured.size()) * chosen.width * chosen.height * 3);
}

size_t SizeFitter::firstFitting(const std::vector<FitNotch>& ladder, size_t from, size_t to, double ratio,
                                uint64_t limit)
{
    auto size = [&](size_t notch) { return double(trial(ladder[notch]).size) * ratio; };
    if (from >= to || size(to) > double(limit))
        return to;
    // Predictions fall along a ladder, about geometrically from notch to
    // notch: the fit is looked for where the sizes known around it put it,
    // never closer than a quarter of the way to either end, so each trial
    // at least quarters what is left.
    size_t low = from, high = to;  // the fit is in [low, high]; high fits
    double highSize = size(to);
    std::optional<double> lowSize;  // of the notch before low, too large
    if (known(ladder[from]) && size(from) > double(limit)) {
        lowSize = size(from);
        low = from + 1;
    }
    while (low < high) {
        size_t probe = (low + high) / 2;
        if (lowSize && *lowSize > highSize) {
            const double at = double(low - 1) + double(high - low + 1) * std::log(*lowSize / double(limit)) /
                                                    std::log(*lowSize / highSize);
            const size_t margin = (high - low) / 4;
            probe = std::clamp(size_t(std::max(0.0, std::ceil(at))), low + margin, high - 1 - margin);
        }
        const double probeSize = size(probe);
        if (probeSize <= double(limit)) {
            high = probe;
            highSize = probeSize;
        } else {
            low = probe + 1;
            lowSize = probeSize;
        }
    }
    return low;
}

size_t SizeFitter::firstFittingPast(size_t from, double ratio, uint64_t limit)
{
    // Past a notch that just missed, the fit is near: first in growing strides.
    const size_t last = ladder_.size() - 1;
    size_t low = from, high = from;
    for (size_t stride = 1; high < last && double(predictedSize(high)) * ratio > double(limit); stride *= 2) {
        low = high + 1;
        high = std::min(last, from + stride);
    }
    return firstFitting(ladder_, low, high, ratio, limit);
}

size_t SizeFitter::chooseLadder(uint64_t limit)
{
    const FitNotch chosen = ladder_.front();
    const GifLook look = chosenLook(choices_);
    ladder_ = fittingLadder(chosen.width, chosen.height, imagesPerSecond_, look, sharedPalette_);
    auto fits = [&](const FitNotch& n) { return double(trial(n).size) * kTrust <= double(limit); };
    if (double(trial(chosen).size) * kChosenTrust <= double(limit))
        return 0;
    // Each order of the encoding steps at full width, then narrower while
    // that shows the sample closer to its frames (narrowing smooths grain,
    // most of a grainy clip's bytes, but loses detail). The search spends a
    // bounded share of the work, counted in pixels, so every run of the
    // same limit picks alike.
    struct Choice {
        double error;
        std::vector<FitNotch> ladder;
        size_t notch;
        FitOrder order;
        size_t steps;  // encoding steps taken at its width
    };
    std::optional<Choice> best;
    // Whether the ladder's first notch predicted to fit at `width`, within
    // `steps` encoding steps, beats the best so far.
    auto better = [&](int width, FitOrder order, bool palettePerFrame, size_t steps) {
        GifLook start = look;
        start.palettePerFrame = palettePerFrame;
        std::vector<FitNotch> ladder =
            narrowedLadder(chosen.width, chosen.height, imagesPerSecond_, start, sharedPalette_, width, order);
        const size_t first = width == chosen.width ? 0 : 1;
        size_t last = first;
        while (last + 1 < ladder.size() && ladder[last + 1].width == width && last - first < steps)
            ++last;
        const size_t notch = firstFitting(ladder, first, last, kTrust, limit);
        if (!fits(ladder[notch]))
            return false;
        const double error = trial(ladder[notch]).error;
        if (best && error >= best->error)
            return false;
        best = Choice{error, std::move(ladder), notch, order, notch - first};
        return true;
    };
    // Grainy video, where lossy coding costs least, shows more in the same
    // size with a palette made for each frame: the camera-like bench clip at
    // its chosen settings, 38.5 dB where one shared palette gives 37.4. With
    // fewer colours one palette keeps still areas alike from frame to frame:
    // with a palette for each frame the test card at half its size fell
    // from 34.3 to 29.8 dB, and the zoom, which the sample rated better so,
    // from 34.0 to 32.4.
    better(chosen.width, FitOrder::LossyFirst, sharedPalette_, ladder_.size());
    better(chosen.width, FitOrder::ColoursFirst, false, ladder_.size());
    if (!best)
        return firstFitting(0, kTrust, limit);
    const std::vector<int> widths = fittingWidths(chosen.width);
    for (size_t w = 1; w < widths.size() && best->steps > 0 && work_ <= kSearchWork; ++w)
        if (!better(widths[w], best->order, best->ladder.front().look.palettePerFrame, best->steps))
            break;
    ladder_ = std::move(best->ladder);
    return best->notch;
}

std::string SizeFitter::estimate(uint64_t limit)
{
    try {
        if (limit == 0)
            return "Estimated size: " + sizeText(predictedSize(0));
        const size_t notch = chooseLadder(limit);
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
    size_t notch = chooseLadder(limit);
    // Notches before this one are known to be too large.
    size_t better = 0;
    while (true) {
        const FitNotch& n = ladder_[notch];
        const std::vector<size_t> kept = keptFrames(n);
        const bool cheapest = notch + 1 == ladder_.size();
        uint64_t size = 0;
        std::string why;
        GifAssembly gif(choices, n.look, sharedPalette_, progress);
        gif.setStopCheck(stopCheck_);
        encode(gif, n, kept, choices, host);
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
            // A better notch is larger, so costs at least as much as this one.
            if (notch == better || work_ + encodeWork(n, kept.size()) > kWorkBudget)
                return *fitted;
            const size_t candidate = firstFittingPast(better, missed, limit);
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
        notch = firstFittingPast(better, std::max(1.0, missed), limit);
    }
}

}  // namespace fw
