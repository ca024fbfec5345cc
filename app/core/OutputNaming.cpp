/*
 * Builds output names in one of two ways: from the video's folder and base name plus a padded
 * number, or from a pattern the user chose. One walker reads patterns for both checking and
 * filling in, so the two agree on what a number place is. A pattern should pass namePatternPlaces
 * first, since filling in stops at a "%" it can't read.
 */
#include "app/core/OutputNaming.h"

#include <string>

namespace fw {

namespace {

// Walks a chosen name: literal text goes to `text`, each number place to
// `number` with its width (0: as it is). False at a "%" that is neither.
template <class Text, class Number>
bool walkPattern(const std::string& pattern, Text text, Number number)
{
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            text(pattern[i]);
            continue;
        }
        // A "%" at the very end leaves this empty, which matches no form, so "100%" is refused
        // while "100%%" passes.
        const std::string rest = pattern.substr(i + 1, 3);
        if (rest.rfind('%', 0) == 0) {
            text('%');
            i += 1;
        } else if (rest.rfind('d', 0) == 0) {
            number(0);
            i += 1;
        } else if (rest.size() == 3 && rest[0] == '0' && rest[1] >= '1' && rest[1] <= '9' && rest[2] == 'd') {
            number(rest[1] - '0');
            // Skips the three characters after the "%"; the loop's own step skips the "%" itself.
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int namePatternPlaces(const std::string& pattern)
{
    int places = 0;
    return walkPattern(pattern, [](char) {}, [&](int) { ++places; }) ? places : -1;
}

OutputNameParts outputNameParts(const std::string& sourcePath, bool toFolder, const std::string& folderText,
                                const std::string& extension, const std::string& chosenName)
{
    const size_t slash = sourcePath.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    OutputNameParts parts;
    // A bare file name has no folder part, so the folder stays empty and the name is relative to
    // the current directory.
    parts.folder = toFolder ? folderText : (slash == std::string::npos ? std::string() : sourcePath.substr(0, slash + 1));
    if (!parts.folder.empty() && parts.folder.back() != '/')
        parts.folder += '/';
    // Only the last dot counts: "trip.part1.mp4" gives the base "trip.part1".
    const size_t dot = fileName.find_last_of('.');
    parts.base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    parts.extension = extension;
    parts.pattern = chosenName;
    return parts;
}

std::string outputName(const OutputNameParts& parts, bool numbered, long long u, long long total)
{
    if (!parts.pattern.empty()) {
        std::string name;
        walkPattern(parts.pattern, [&](char c) { name += c; },
                    [&](int width) {
                        const std::string digits = std::to_string(u);
                        // The width is a minimum: with "%03d", 7 becomes "007" and 1234 stays
                        // whole.
                        name += std::string(size_t(width) > digits.size() ? width - digits.size() : 0, '0') + digits;
                    });
        return name;
    }
    std::string number;
    if (numbered) {
        number = std::to_string(u);
        // With a total of 120, image 7 is numbered "007", so names sort in image order.
        const size_t width = std::to_string(total).size();
        if (number.size() < width)
            number.insert(0, width - number.size(), '0');
    }
    return parts.folder + parts.base + number + "." + parts.extension;
}

}  // namespace fw
