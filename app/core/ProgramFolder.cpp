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

}  // namespace fw
