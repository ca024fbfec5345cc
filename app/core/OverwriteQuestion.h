// The question asked before a file that exists is written over.
#pragma once

#include <string>

namespace fw {

inline constexpr const char* kOverwriteText = "already exist,overwrite currently file?";

// The file's name without its folder (cut to 40 characters and "..." when
// longer), a line break and the question; the hint is the whole name when it
// was cut, else empty.
struct OverwriteQuestion {
    std::string text;
    std::string hint;
};
OverwriteQuestion overwriteQuestion(const std::string& path);

}  // namespace fw
