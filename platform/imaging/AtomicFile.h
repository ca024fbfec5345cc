// A file that appears under its name only once it is complete.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw::imaging {

// Writers fill tempPath() (a new file beside the target); commit() moves it
// onto the target. Without commit the temporary file is removed, so a failed
// write never leaves a partial file or spoils an existing one.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& tempPath() const { return temp_; }
    void commit();

private:
    std::string target_, temp_;
    bool committed_ = false;
    int slot_ = -1;  // where removeUnfinishedFiles() finds the temporary file
};

// Removes the temporary file of every AtomicFile not yet committed, for a
// handler of Ctrl-C and the like that then ends the program. Safe to call from
// a signal handler.
void removeUnfinishedFiles() noexcept;

// The error of a write to `path` that failed: "Cannot write "<path>": <why>",
// why being errno's text when the failing call set it (clear errno before
// writing), else `otherwise`.
std::runtime_error writeFailure(const std::string& path, const std::string& otherwise = {});

// Writes a whole encoded file through an AtomicFile.
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace fw::imaging
