/*
 * Locates the running program through Linux's /proc/self/exe link and derives its data folder from
 * there. Lookup failures come back through error codes and end in a fallback folder.
 */
#include "app/core/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace fw {

std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return exe.parent_path().string() + "/";
}

std::string packagedDataFolder(const std::string& programFolder)
{
    // "/usr/bin/" -> "/usr/share/framewright"
    const std::filesystem::path prefix = std::filesystem::path(programFolder).parent_path().parent_path();
    // The first parent_path() above only strips the trailing slash and the second drops "bin", so
    // programFolder must end in a slash.
    const std::filesystem::path data = prefix / "share" / "framewright";
    std::error_code error;
    return std::filesystem::is_directory(data, error) ? data.string() + "/" : std::string();
}

std::string dataFolder(const std::string& programFolder)
{
    const std::string packaged = packagedDataFolder(programFolder);
    return packaged.empty() ? programFolder : packaged;
}

}  // namespace fw
