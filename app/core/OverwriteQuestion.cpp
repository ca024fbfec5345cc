/*
 * Reduces a path to its last component and builds the question from it.
 */
#include "app/core/OverwriteQuestion.h"

namespace fw {

namespace {
constexpr size_t kShownNameLength = 40;
}

OverwriteQuestion overwriteQuestion(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Counted in bytes: 40 fit whole, 41 are cut.
    if (name.size() <= kShownNameLength)
        return {name + "\r" + kOverwriteText, ""};
    return {name.substr(0, kShownNameLength) + "...\r" + kOverwriteText, name};
}

}  // namespace fw
