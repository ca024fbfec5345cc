// The program rounds to the nearest integer with halves to even (2.5 -> 2),
// the floating-point unit's default mode; std::round would give 3.
#pragma once

#include <cmath>
#include <cstdint>

namespace fw {

inline int64_t roundHalfEven(double v) { return std::llrint(v); }

}  // namespace fw
