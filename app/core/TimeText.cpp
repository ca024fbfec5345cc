/*
 * Turns times and numbers into display text. Times are rounded to milliseconds, folded into one
 * day and printed in fixed-width fields, which timeFields relies on when it cuts by position.
 * Numbers are formatted and trimmed with a plain point, and the user's separator goes in last, so
 * the trimming works in any locale.
 */
#include "app/core/TimeText.h"

#include "app/core/Rounding.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace fw {
namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Milliseconds into the day: times are clock times, so a day wraps round.
int64_t dayMilliseconds(int64_t us)
{
    const int64_t ms = roundHalfEven(double(us) / 1000.0);
    // The remainder of a negative number is negative in C++, so a day is added: -1 ms becomes
    // 86399999 and prints as 23:59:59:999.
    return ((ms % kDayMs) + kDayMs) % kDayMs;
}

std::string format(int64_t us, bool withMilliseconds)
{
    const int64_t ms = dayMilliseconds(us);
    char text[16];
    if (withMilliseconds)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", int(ms / 3600000), int(ms / 60000 % 60),
                      int(ms / 1000 % 60), int(ms % 1000));
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(ms / 3600000), int(ms / 60000 % 60),
                      int(ms / 1000 % 60));
    return text;
}

}  // namespace

std::string shortTimeText(int64_t us) { return format(us, false); }

std::string longTimeText(int64_t us) { return format(us, true); }

TimeFields timeFields(int64_t us)
{
    const std::string t = shortTimeText(us);
    return {t.substr(0, 2), t.substr(3, 2), t.substr(6, 2)};
}

std::string shortNumberText(double value)
{
    const QLocale locale;
    QString text = QLocale::c().toString(value, 'f', 2);
    // Two decimals guarantee a point, which stops the trimming: 100.00 becomes "100." and then
    // "100", never "1".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    if (text.startsWith("0."))
        text.remove(0, 1);
    else if (text.startsWith("-0."))
        text.remove(1, 1);
    // Tiny values end here without a sign: -0.001 is formatted as "-0.00", trimmed to "-0" and
    // returned as "0".
    if (text.isEmpty() || text == "-" || text == "0" || text == "-0")
        return "0";
    text.replace('.', locale.decimalPoint());
    return text.toStdString();
}

std::string aspectText(double ratio)
{
    std::string text = shortNumberText(ratio);
    if (text == "0" && ratio > 0) {
        // The decimals shortNumberText would need, plus one: two significant digits.
        const int decimals = 1 - int(std::floor(std::log10(ratio)));
        // For 1 / 300 the logarithm is about -2.48, its floor -3, so 4 decimals give "0.0033".
        QString precise = QLocale::c().toString(ratio, 'f', decimals);
        while (precise.endsWith('0'))
            precise.chop(1);
        precise.remove(0, 1);  // the leading zero
        text = precise.replace('.', QLocale().decimalPoint()).toStdString();
    }
    return text + " : 1";
}

}  // namespace fw
