#include "app/core/SamplingRule.h"

#include "app/core/ClipState.h"
#include "app/core/Rounding.h"

#include <algorithm>

namespace fw {

SamplingRule::SamplingRule(double framesPerSecond, double imagesPerSecond, int64_t rangeStartUs, int64_t rangeFrames)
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
}

int64_t SamplingRule::sourceFramesInRange(const ClipState& clip)
{
    return roundHalfEven(clip.samplingRate() * clip.currentRangeSeconds());
}

SamplingRule SamplingRule::forClip(const ClipState& clip)
{
    return SamplingRule(clip.samplingRate(), clip.imagesPerSecond, clip.rangeStartUs,
                        int32_t(sourceFramesInRange(clip)));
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

int64_t SamplingRule::rangeFirstIndex() const
{
    return prerollSeconds_ != 0 ? roundHalfEven(double(prerollFrames()) / double(step_)) : 0;
}

int64_t SamplingRule::rangeLastIndex(int64_t decoded, int64_t count) const
{
    const int64_t beyond = decoded - (rangeFrames_ + prerollFrames());
    const int64_t excess = beyond > 0 ? beyond : 0;
    if (excess == 0)
        return count - 1;
    // Fewer than half a step beyond the range rounds to no record at all:
    // the last index must still name a record.
    return std::min(count - 1, count - roundHalfEven(double(excess) / double(step_)));
}

}  // namespace fw
