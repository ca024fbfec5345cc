// Names of the files a generation run writes.
#pragma once

#include <string>

namespace fw {

struct OutputNameParts {
    std::string folder;     // destination folder; "/" is added when missing
    std::string base;       // the video's file name without its last extension
    std::string extension;  // without the dot
    std::string pattern;    // a name the user gave instead (see namePatternPlaces); empty: none
};

// Folder and base for a run: the video's own folder, or the chosen folder text.
// A chosen file name (the converter's -o) replaces them all.
OutputNameParts outputNameParts(const std::string& sourcePath, bool toFolder, const std::string& folderText,
                                const std::string& extension, const std::string& chosenName = {});

// How many places for the image's number a chosen name has: "%d" (the number
// as it is) or "%0Nd" (padded with "0" to N digits, N from 1 to 9); "%%" is a
// percent sign. -1 when any other "%" makes it no valid name.
int namePatternPlaces(const std::string& pattern);

// folder + base + number + "." + extension; the number is u padded with "0" to
// as many digits as total has. Pass numbered = false for the animated GIF and
// the TV wall, whose single file carries no number. A chosen name is filled
// in with u instead.
std::string outputName(const OutputNameParts& parts, bool numbered, long long u, long long total);

}  // namespace fw
