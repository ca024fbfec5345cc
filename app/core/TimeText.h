// How times and the aspect ratio are written for the user.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

// "hh:mm:ss" of a time in microseconds, rounded to whole milliseconds first;
// hours are hours of a day (25 h prints as 01).
std::string shortTimeText(int64_t us);
// "hh:mm:ss:zzz", likewise.
std::string longTimeText(int64_t us);

// The three hh/mm/ss edit texts of a time: characters 1-2, 4-5 and 7-8 of
// the short form.
struct TimeFields {
    std::string hours, minutes, seconds;
};
TimeFields timeFields(int64_t us);

// A number as "#.##": at most two decimals, no trailing zeros, no leading
// zero (".75"), with the user's decimal separator.
std::string shortNumberText(double value);

// A width-to-height ratio as "#.## : 1" ("1.78 : 1"); a ratio that would show
// as 0 there (a picture over 200 times higher than wide) keeps two
// significant digits instead: ".0033 : 1" for 1 x 300.
std::string aspectText(double ratio);

}  // namespace fw
