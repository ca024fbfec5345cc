#include "app/core/AnimationOutput.h"

#include "app/core/GifAssembly.h"
#include "platform/decoder/LibAV.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace fw {

std::optional<imaging::AnimationFormat> animationFormatOf(OutputFormat format)
{
    switch (format) {
    case OutputFormat::WebP: return imaging::AnimationFormat::WebP;
    case OutputFormat::Apng: return imaging::AnimationFormat::Apng;
    case OutputFormat::Mp4: return imaging::AnimationFormat::Mp4;
    case OutputFormat::WebM: return imaging::AnimationFormat::WebM;
    default: return std::nullopt;
    }
}

std::string formatUnavailable(OutputFormat format)
{
    const auto animation = animationFormatOf(format);
    if (!animation || !libav::loaded())
        return {};
    return imaging::animationUnavailable(*animation);
}

namespace {
// Plays in all, as WebP and APNG count them: the GIF's loop count is the
// repeats after the first showing, "1 Times" has none, and 0 is for ever.
int playsOf(const OutputChoices& choices)
{
    if (choices.cycle == kCycleOnce)
        return 1;
    return choices.loopSetting == 0 ? 0 : choices.loopSetting + 1;
}

}  // namespace

AnimationOutput::AnimationOutput(imaging::AnimationFormat format, const OutputChoices& choices)
    : format_(format), order_(choices.play), strip_(kStripMemoryBudget)
{
    settings_.webpQuality = choices.webpQuality;
    settings_.webpLossless = choices.webpLossless;
    settings_.plays = playsOf(choices);
}

AnimationOutput::~AnimationOutput() = default;

void AnimationOutput::add(const std::string& path, const FrameBitmap& picture, OutputChoices& choices,
                          GenerationHost& host)
{
    if (failed())
        return;
    path_ = path;
    delayCentiseconds_ = frameDelayCentiseconds(choices, host);
    if (order_.plain())
        write(picture, delayCentiseconds_);
    else
        strip_.push(picture);
}

void AnimationOutput::write(const FrameBitmap& picture, int delayCentiseconds)
{
    // A GIF's "no delay" becomes the shortest duration the format can show.
    const int durationMs = std::max(1, delayCentiseconds) * 10;
    try {
        if (!writer_)
            writer_ = std::make_unique<imaging::AnimationWriter>(path_, format_, settings_);
        writer_->add(picture, durationMs);
        ++frames_;
    } catch (const std::exception& e) {
        failure_ = e.what();
        writer_.reset();
    }
}

bool AnimationOutput::save(std::string& why)
{
    // The kept frames in the GIF's play order, its end pause on the last one.
    const std::vector<size_t> sequence = playSequence(strip_.size(), order_);
    FrameBitmap picture;
    for (size_t n = 0; n < sequence.size() && !failed(); ++n) {
        try {
            // A bounce shows a frame twice: it stays in the strip for the way back.
            if (order_.bounce)
                strip_.read(sequence[n], picture);
            else
                strip_.take(sequence[n], picture);
        } catch (const std::exception& e) {
            failure_ = e.what();
            break;
        }
        const bool last = n + 1 == sequence.size();
        write(picture, last ? lastDelayCentiseconds(delayCentiseconds_, order_) : delayCentiseconds_);
    }
    if (failed()) {
        why = failure_;
        return false;
    }
    try {
        writer_->finish();
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

}  // namespace fw
