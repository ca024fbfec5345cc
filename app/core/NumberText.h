// Reading and writing the plain decimal numbers users type into edit fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The text as a number: optional sign, digits with at most one ".", optional
// exponent, surrounding blanks allowed. Anything else ("abc", "1.2.3", "") is none.
std::optional<double> readNumber(std::string_view text);

// The shortest general form with up to 15 significant digits: 0.5 -> "0.5", 5 -> "5".
std::string writeNumber(double value);

}  // namespace fw
