// A file that appears under its name only once it is complete.
#pragma once

#include <cstdint>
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
};

// Writes a whole encoded file through an AtomicFile.
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace fw::imaging
