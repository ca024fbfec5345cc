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

    if (const std::optional<int64_t> us = fw::cli::parseTimeUs(text); us && *us >= 0) {
        fw::shortTimeText(*us);
        fw::longTimeText(*us);
        fw::timeFields(*us);
    }
    return 0;
}
