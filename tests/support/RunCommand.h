// Runs an independent tool (identify, exif, tiffinfo, opj_decompress ...)
// and returns what it printed, so tests can check our files with other readers.
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace fw::test {

// Standard output of a shell command line (standard error is dropped).
inline std::string runCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// Quotes a path for the shell.
inline std::string quoted(const std::string& path)
{
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace fw::test
