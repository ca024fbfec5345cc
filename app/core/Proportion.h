// The output size with the proportion kept: given one side, the other.
// The main window's proportion lock and the converter's --width / --height
// share this rule, so the same choice gives the same size in both.
#pragma once

#include <cstdint>

namespace fw {

// round(width / aspect) and round(height x aspect), aspect being width /
// height: halves to even, never below 1 for a side above 0, and 0 with no
// proportion (aspect 0) or no side given.
int32_t heightForWidth(int32_t width, double aspect);
int32_t widthForHeight(int32_t height, double aspect);

// The largest width and height the size controls and the converter accept.
inline constexpr int32_t kLargestOutputSide = 10000;

struct OutputSize {
    int32_t width = 0, height = 0;
};
// The size images are made at by default: the picture's own, brought within
// kLargestOutputSide on each side with its proportion kept when larger.
OutputSize defaultOutputSize(int32_t videoWidth, int32_t videoHeight);

}  // namespace fw
