/*
 * Turns delay texts into a field value and a preview interval, and filters typed keys.
 */
#include "app/core/DelayText.h"

#include "app/core/NumberText.h"

#include <climits>
#include <cmath>

namespace fw {

std::string delayTextForItem(const std::string& item)
{
    return writeNumber(readNumber(item.substr(0, item.find(' '))).value_or(0));
}

int previewIntervalMs(const std::string& delayText)
{
    const double ms = std::nearbyint(readNumber(delayText).value_or(0.05) * 1000);
    if (ms <= 0)
        return 30;
    // Limited while still a double, since converting an out-of-range value to int is undefined.
    return ms >= INT_MAX ? INT_MAX : int(ms);
}

bool delayKeyAccepted(char32_t key) { return (key >= '0' && key <= '9') || key == '.' || key == '\b'; }

}  // namespace fw
