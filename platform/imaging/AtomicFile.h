// A file that appears under its name only once it is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw::imaging {

// The temporary file is created beside the target; writers fill it through
// open() or descriptor(), never by its name, so nothing can create it again
// once removeUnfinishedFiles() has removed it. commit() moves it onto the
// target. Without commit the temporary file is removed, so a failed write
// never leaves a partial file or spoils an existing one.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& tempPath() const { return temp_; }
    // A stream writing the temporary file from its start, which the caller
    // closes; nullptr with errno set when it cannot be had.
    std::FILE* open() const;
    // A new descriptor of the temporary file, which the caller closes; -1 with errno set.
    int descriptor() const;
    void commit();

private:
    std::string target_, temp_;
    int fd_ = -1;
    bool committed_ = false;
    int slot_ = -1;  // where removeUnfinishedFiles() finds the temporary file
};

// Removes the temporary file of every AtomicFile not yet committed, for a
// handler of Ctrl-C and the like that then ends the program. Safe to call from
// a signal handler on any thread: a temporary file being created meanwhile is
// waited for and removed too, and none is created after it.
void removeUnfinishedFiles() noexcept;

// Files committed since the program started; safe to read in a signal handler.
int committedFileCount() noexcept;

// The error of a write to `path` that failed: "Cannot write "<path>": <why>",
// why being errno's text when the failing call set it (clear errno before
// writing), else `otherwise`.
std::runtime_error writeFailure(const std::string& path, const std::string& otherwise = {});

// Writes a whole file through an AtomicFile, every byte checked, the closing
// flush too: on failure it throws writeFailure's error and leaves the old file.
void writeFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace fw::imaging
