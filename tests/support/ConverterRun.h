// Running the built converter as a user would, and looking at what it left.
#pragma once

#include "tests/support/RunCommand.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fw::test {

struct ConverterRun {
    int status = -1;     // exit status; 124 timed out, 128 + n ended by signal n
    std::string output;  // standard output and error together

    bool endedByItself() const { return status >= 0 && status < 124; }
    // The first line of the output that starts with `start`; empty when none does.
    std::string lineStarting(const std::string& start) const
    {
        for (size_t at = 0; at < output.size(); at = output.find('\n', at) + 1) {
            if (output.compare(at, start.size(), start) == 0)
                return output.substr(at, output.find('\n', at) - at);
            if (output.find('\n', at) == std::string::npos)
                break;
        }
        return {};
    }
};

// `framewright-cli ARGUMENTS` (already quoted for the shell) within two minutes,
// after the shell commands of `setUp` (limits, traps); `program` when the
// converter to run is a copy elsewhere.
inline ConverterRun runConverter(const std::string& arguments, const std::string& setUp = "",
                                 const std::string& program = FW_BIN_DIR "/framewright-cli")
{
    const std::string line = setUp + " exec timeout 120 " + quoted(program) + " " + arguments;
    const std::string out = runCommand("bash -c " + quoted(line + " 2>&1") + "; echo \"exit=$?\"");
    ConverterRun r;
    const size_t at = out.rfind("exit=");
    if (at != std::string::npos) {
        r.status = std::stoi(out.substr(at + 5));
        r.output = out.substr(0, at);
    }
    return r;
}

// The names in a folder, sorted; none when it does not exist.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fw::test
