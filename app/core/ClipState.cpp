/*
 * Converts between microseconds and frame numbers at the whole rate framesPerSecond, and derives
 * the range's length, its image count and the label texts from the stored fields.
 */
#include "app/core/ClipState.h"

#include "app/core/Rounding.h"
#include "app/core/TimeText.h"

namespace fw {

int64_t ClipState::frameOfTime(int64_t us) const
{
    return roundHalfEven(double(us) / 1000000.0 * double(framesPerSecond));
}

int64_t ClipState::timeOfFrame(int64_t n) const
{
    // Dividing by a zero rate would hand an infinity or NaN to the integer rounding.
    if (framesPerSecond == 0)
        return 0;
    return roundHalfEven(double(n) / double(framesPerSecond) * 1000000.0);
}

double ClipState::samplingRate() const
{
    if (frameRateNum > 0 && frameRateDen > 0)
        return double(frameRateNum) / double(frameRateDen);
    return double(framesPerSecond);
}

double ClipState::currentRangeSeconds() const
{
    return double(rangeEndUs) / 1000000.0 - double(rangeStartUs) / 1000000.0;
}

void ClipState::updateRangeSummary()
{
    rangeSeconds = currentRangeSeconds();
    // A 10 s range at 5 images per second and speed 2 gives 25; a speed of 0 or less counts as 1.
    rangeFrames = int32_t(roundHalfEven(rangeSeconds * imagesPerSecond / (speed > 0 ? speed : 1)));
}

std::string ClipState::workText() const { return longTimeText(rangeEndUs - rangeStartUs); }

std::string ClipState::totalText() const { return "Total about:" + std::to_string(int64_t(rangeFrames) + 1) + " frames."; }

std::string ClipState::applyProportionBox()
{
    constrainActive = constrainProportion;
    if (!constrainProportion)
        return "  Constrain Proportion";
    // constrainActive has already changed here; lockedAspect keeps its earlier value.
    if (outputHeight == 0)
        return "";
    lockedAspect = double(outputWidth) / double(outputHeight);
    return "  Constrain Proportion  " + aspectText(lockedAspect);
}

}  // namespace fw
