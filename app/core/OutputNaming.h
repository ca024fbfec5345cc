// Names of the files a generation run writes.
#pragma once

#include <string>

namespace fw {

struct OutputNameParts {
    std::string folder;     // destination folder; "/" is added when missing
    std::string base;       // the video's file name without its last extension
    std::string extension;  // without the dot
};

// Folder and base for a run: the video's own folder, or the chosen folder text.
OutputNameParts outputNameParts(const std::string& sourcePath, bool toFolder, const std::string& folderText,
                                const std::string& extension);

// folder + base + number + "." + extension; the number is u padded with "0" to
// as many digits as total has. Pass numbered = false for the animated GIF and
// the TV wall, whose single file carries no number.
std::string outputName(const OutputNameParts& parts, bool numbered, long long u, long long total);

}  // namespace fw
