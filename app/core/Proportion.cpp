/*
 * Computes one side from the other and the aspect, and shrinks an oversized picture by pinning its
 * longer side to the limit.
 */
#include "app/core/Proportion.h"

#include "app/core/Rounding.h"

#include <algorithm>

namespace fw {
namespace {

int32_t side(int32_t given, double exact)
{
    // Written as a negation so that a NaN is refused along with zero and negatives.
    if (given <= 0 || !(exact > 0))
        return 0;
    return int32_t(std::clamp<int64_t>(roundHalfEven(exact), 1, INT32_MAX));
}

}  // namespace

int32_t heightForWidth(int32_t width, double aspect) { return aspect > 0 ? side(width, width / aspect) : 0; }

int32_t widthForHeight(int32_t height, double aspect) { return side(height, height * aspect); }

OutputSize defaultOutputSize(int32_t videoWidth, int32_t videoHeight)
{
    if (videoWidth <= kLargestOutputSide && videoHeight <= kLargestOutputSide)
        return {videoWidth, videoHeight};
    // For 20000 x 5000 the aspect is 4, giving 10000 x 2500.
    const double aspect = double(videoWidth) / double(videoHeight);
    if (videoWidth >= videoHeight)
        return {kLargestOutputSide, heightForWidth(kLargestOutputSide, aspect)};
    return {widthForHeight(kLargestOutputSide, aspect), kLargestOutputSide};
}

}  // namespace fw
