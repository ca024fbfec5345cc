#include "app/core/OutputNaming.h"

namespace fw {

OutputNameParts outputNameParts(const std::string& sourcePath, bool toFolder, const std::string& folderText,
                                const std::string& extension)
{
    const size_t slash = sourcePath.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    OutputNameParts parts;
    parts.folder = toFolder ? folderText : (slash == std::string::npos ? std::string() : sourcePath.substr(0, slash + 1));
    if (!parts.folder.empty() && parts.folder.back() != '/')
        parts.folder += '/';
    const size_t dot = fileName.find_last_of('.');
    parts.base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    parts.extension = extension;
    return parts;
}

std::string outputName(const OutputNameParts& parts, bool numbered, long long u, long long total)
{
    std::string number;
    if (numbered) {
        number = std::to_string(u);
        const size_t width = std::to_string(total).size();
        if (number.size() < width)
            number.insert(0, width - number.size(), '0');
    }
    return parts.folder + parts.base + number + "." + parts.extension;
}

}  // namespace fw
