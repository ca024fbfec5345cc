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

}  // namespace fw
