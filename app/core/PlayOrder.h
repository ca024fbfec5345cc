// How the taken images play: faster or slower than the video, backwards,
// forwards then backwards ("bounce"), with a pause on the last image.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fw {

inline constexpr double kSlowestSpeed = 0.25;
inline constexpr double kFastestSpeed = 4;
inline constexpr std::array<double, 6> kSpeedPresets = {0.25, 0.5, 1, 1.5, 2, 4};
// The longest pause on the last image: a GIF delay is at most 655.35 s.
inline constexpr double kLongestEndPause = 655.35;

// A speed typed or given ("2", "0.5", "2x"); none outside 0.25 to 4.
std::optional<double> parseSpeed(const std::string& text);
// Seconds from 0 to 655.35; none otherwise.
std::optional<double> parseEndPause(const std::string& text);

struct PlayOrder {
    bool reverse = false;
    bool bounce = false;
    double endPauseSeconds = 0;  // 0: the last image keeps the frame delay

    bool plain() const { return !reverse && !bounce && endPauseSeconds <= 0; }
};

// The order `count` images play in: reversed when asked, and for bounce
// followed by the same backwards without its two end images.
std::vector<size_t> playSequence(size_t count, const PlayOrder& order);

// The last image's delay in hundredths: raised to the pause, never lowered.
int lastDelayCentiseconds(int delayCentiseconds, const PlayOrder& order);

}  // namespace fw
