#include "app/core/SamplingRule.h"

#include "app/core/ClipState.h"
#include "app/core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace fw {

SamplingRule::SamplingRule(double framesPerSecond, double imagesPerSecond, int64_t rangeStartUs, int64_t rangeFrames,
                           int64_t rangeEndUs)
    : framesPerSecond_(framesPerSecond), rangeFrames_(rangeFrames)
{
    // Below the control's minimum the step would grow without bound and a
    // read past the end could skip forever.
    if (!(imagesPerSecond >= 0.1))
        imagesPerSecond = 0.1;
    step_ = float(framesPerSecond / imagesPerSecond);
    if (step_ < 1.0f)
        step_ = 1.0f;
    threshold_ = step_;
    const int64_t back = rangeStartUs - 5000000;
    seekTargetUs_ = back < 0 ? 0 : back;
    prerollSeconds_ = back > 0 ? 5 : int32_t(roundHalfEven(double(rangeStartUs) / 1000000.0));

    // Frame j after the seek target shows at j / framesPerSecond past it.
    if (rangeEndUs < 0)
        rangeEndUs = rangeStartUs + int64_t(std::llround(double(rangeFrames) * 1e6 / framesPerSecond));
    startFrame_ = framesPerSecond * double(rangeStartUs - seekTargetUs_) / 1e6;
    endFrame_ = framesPerSecond * double(rangeEndUs - seekTargetUs_) / 1e6;
}

int64_t SamplingRule::sourceFramesInRange(const ClipState& clip)
{
    return roundHalfEven(clip.samplingRate() * clip.currentRangeSeconds());
}

SamplingRule SamplingRule::forClip(const ClipState& clip)
{
    return SamplingRule(clip.samplingRate(), clip.imagesPerSecond, clip.rangeStartUs,
                        int32_t(sourceFramesInRange(clip)), clip.rangeEndUs);
}

int64_t SamplingRule::prerollFrames() const { return roundHalfEven(framesPerSecond_ * prerollSeconds_); }

bool SamplingRule::takeNext()
{
    // The product in double: the frame positions are exact multiples of step.
    const bool taken = !(double(k_) * double(step_) > double(threshold_));
    threshold_ += 1.0f;
    if (taken)
        ++k_;
    return taken;
}

// Record i stands for the image due at i x step frames after the seek target
// (it shows the first frame there or just after). The range holds the records
// due from its start to its end; the slack absorbs the rounding of times to
// microseconds and of the step to single precision.
constexpr double kSlackFrames = 1e-3;

int64_t SamplingRule::rangeFirstIndex() const
{
    return int64_t(std::ceil((startFrame_ - kSlackFrames) / double(step_)));
}

int64_t SamplingRule::rangeLastIndex(int64_t count) const
{
    const int64_t first = rangeFirstIndex();
    const int64_t last = std::min(count - 1, int64_t(std::floor((endFrame_ + kSlackFrames) / double(step_))));
    // A range between two images still gives one: the next one due.
    return last < first && first < count ? first : last;
}

}  // namespace fw
