/*
 * Turns typed speed and pause text into range-checked numbers, and a PlayOrder into the image
 * indexes to show and the last image's delay.
 */
#include "app/core/PlayOrder.h"

#include "app/core/NumberText.h"
#include "app/core/Rounding.h"

#include <algorithm>

namespace fw {

std::optional<double> parseSpeed(const std::string& text)
{
    std::string number = text;
    if (!number.empty() && (number.back() == 'x' || number.back() == 'X'))
        number.pop_back();
    const auto speed = readNumber(number);
    // The negated range test also refuses NaN, for which both comparisons are false.
    if (!speed || !(*speed >= kSlowestSpeed && *speed <= kFastestSpeed))
        return std::nullopt;
    return speed;
}

std::optional<double> parseEndPause(const std::string& text)
{
    const auto seconds = readNumber(text);
    if (!seconds || !(*seconds >= 0 && *seconds <= kLongestEndPause))
        return std::nullopt;
    return seconds;
}

// Four images with reverse and bounce give 3 2 1 0, then positions 2 and 1 again: 3 2 1 0 1 2.
std::vector<size_t> playSequence(size_t count, const PlayOrder& order)
{
    std::vector<size_t> sequence(count);
    for (size_t i = 0; i < count; ++i)
        sequence[i] = order.reverse ? count - 1 - i : i;
    // The way back leaves out both ends: the turning image and, as the loop
    // starts again, the first.
    if (order.bounce && count > 2)
        for (size_t i = count - 2; i >= 1; --i)
            sequence.push_back(sequence[i]);
    return sequence;
}

int lastDelayCentiseconds(int delayCentiseconds, const PlayOrder& order)
{
    if (order.endPauseSeconds <= 0)
        return delayCentiseconds;
    // Capped before narrowing to int; 0.5 s gives 50, so a delay of 80 stays 80.
    return std::max<int>(delayCentiseconds, int(std::min<int64_t>(65535, roundHalfEven(order.endPauseSeconds * 100))));
}

}  // namespace fw
