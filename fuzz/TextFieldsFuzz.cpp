// The number and time texts users type into the edits and the converter's
// options: any text is read as a value or refused, and what is read writes back
// to text that reads as the same value.
#include "app/core/NumberText.h"
#include "app/core/TimeText.h"
#include "cli/ConvertOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    if (const std::optional<double> number = fw::readNumber(text); number && std::isfinite(*number)) {
        const std::string written = fw::writeNumber(*number);
        const std::optional<double> again = fw::readNumber(written);
        // Fifteen significant digits: the same value within the last of them.
        if (!again || std::fabs(*again - *number) > std::fabs(*number) * 1e-14 + 1e-300) {
            std::fprintf(stderr, "\"%s\" reads as %.17g, writes as \"%s\"\n", text.c_str(), *number, written.c_str());
            std::abort();
        }
        fw::shortNumberText(*number);
    }

    // Times up to 31 years, where a double still holds every microsecond.
    if (const std::optional<int64_t> us = fw::cli::parseTimeUs(text); us && *us >= 0 && *us <= 1'000'000'000'000'000) {
        // Clock time: whole milliseconds, halves to even, within a day.
        const int64_t whole = *us / 1000, rest = *us % 1000;
        const int64_t ms = (whole + (rest > 500 || (rest == 500 && whole % 2 == 1))) % (24LL * 3600 * 1000);
        const std::string longText = fw::longTimeText(*us), shortText = fw::shortTimeText(*us);
        const fw::TimeFields fields = fw::timeFields(*us);
        const std::optional<int64_t> longAgain = fw::cli::parseTimeUs(longText);
        const std::optional<int64_t> shortAgain = fw::cli::parseTimeUs(shortText);
        if (longAgain != ms * 1000 || shortAgain != ms / 1000 * 1'000'000 ||
            fields.hours + ':' + fields.minutes + ':' + fields.seconds != shortText) {
            std::fprintf(stderr, "\"%s\" reads as %lld us, writes as \"%s\" and \"%s\"\n", text.c_str(),
                         static_cast<long long>(*us), longText.c_str(), shortText.c_str());
            std::abort();
        }
    }
    return 0;
}
