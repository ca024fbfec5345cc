// The delay field of the output window: seconds between frames, as typed.
#pragma once

#include <string>

namespace fw {

// What choosing an item of the delay list puts into the field: the item's
// text up to its first space as a number ("No Time Delay" gives "0",
// "0.05 Sec." gives "0.05").
std::string delayTextForItem(const std::string& item);

// The preview's tick for a delay text, in milliseconds: the delay rounded to
// whole milliseconds, 0.05 s when the text is not a number, and 30 ms when
// that comes to nothing (a timer of 0 ms would keep the window busy).
int previewIntervalMs(const std::string& delayText);

// Keys the delay field accepts: digits, "." and backspace.
bool delayKeyAccepted(char32_t key);

}  // namespace fw
