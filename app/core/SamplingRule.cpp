#include "app/core/SamplingRule.h"

#include "app/core/ClipState.h"
#include "app/core/Rounding.h"
#include "platform/decoder/FfmpegDecoder.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// Records due this close to a range end still belong to it: times are kept
// in whole microseconds.
constexpr double kSlackUs = 1.0;
// Frames' time past the range's end that the grab reads on, for the strip.
constexpr double kTailFrames = 150;

}  // namespace

SamplingRule::SamplingRule(double framesPerSecond, double imagesPerSecond, int64_t rangeStartUs, int64_t rangeEndUs,
                           double timestampStepUs, double speed)
    : framesPerSecond_(framesPerSecond > 0 ? framesPerSecond : 25), rangeStartUs_(rangeStartUs)
{
    // Below the control's minimum the step would grow without bound.
    if (!(imagesPerSecond >= 0.1))
        imagesPerSecond = 0.1;
    const double frameUs = 1e6 / framesPerSecond_;
    if (!(speed > 0))
        speed = 1;
    intervalUs_ = std::max(1e6 / imagesPerSecond, frameUs) * speed;
    seekTargetUs_ = std::max<int64_t>(0, rangeStartUs - 5000000);
    firstIndex_ = int64_t(std::floor((double(rangeStartUs - seekTargetUs_) + kSlackUs) / intervalUs_));
    rangeLastIndex_ = firstIndex_ + int64_t(std::floor((double(rangeEndUs - rangeStartUs) + kSlackUs) / intervalUs_));
    rangeLastIndex_ = std::max(rangeLastIndex_, firstIndex_);
    const double tailEndUs = double(rangeEndUs) + kTailFrames * frameUs;
    lastRecord_ = firstIndex_ + int64_t(std::floor((tailEndUs - double(rangeStartUs) + kSlackUs) / intervalUs_));
    // Half a step, and well within a frame.
    toleranceUs_ = int64_t(std::min(timestampStepUs / 2, frameUs / 4)) + 1;
}

int64_t SamplingRule::sourceFramesInRange(const ClipState& clip)
{
    return roundHalfEven(clip.samplingRate() * clip.currentRangeSeconds());
}

SamplingRule SamplingRule::forClip(const ClipState& clip)
{
    return SamplingRule(clip.samplingRate(), clip.imagesPerSecond, clip.rangeStartUs, clip.rangeEndUs,
                        clip.timestampStepUs, clip.speed);
}

int64_t SamplingRule::dueUs(int64_t record) const
{
    return rangeStartUs_ + int64_t(std::llround(double(record - firstIndex_) * intervalUs_));
}

bool SamplingRule::dueBetween(int64_t beforeUs, int64_t frameUs, int64_t fromRecord) const
{
    // The first record the frame before does not take; the estimate starts a
    // record early, as due times are rounded.
    int64_t record = firstIndex_ + int64_t(std::floor(double(beforeUs - rangeStartUs_) / intervalUs_)) - 1;
    record = std::max(record, fromRecord);
    while (takes(beforeUs, record))
        ++record;
    return takes(frameUs, record);
}

int64_t SamplingRule::rangeLastIndex(int64_t count) const
{
    const int64_t last = std::min(count - 1, rangeLastIndex_);
    return last < firstIndex_ && firstIndex_ < count ? firstIndex_ : last;
}

int64_t SamplingRule::frameLimit() const
{
    return std::llround(double(dueUs(lastRecord_) - seekTargetUs_) * framesPerSecond_ / 1e6) + 1;
}

int64_t FrameTimes::next(int64_t ptsUs)
{
    if (ptsUs != kNoTimeUs)
        lastUs_ = ptsUs;
    else if (!first_)
        lastUs_ += int64_t(std::llround(frameUs_));
    first_ = false;
    return lastUs_;
}

}  // namespace fw
