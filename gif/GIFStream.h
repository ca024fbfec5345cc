// The byte sinks the engine writes to: a file or a growing memory buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fw::gif {

class TStream {
public:
    virtual ~TStream() = default;
    // Writes all bytes or throws std::runtime_error.
    virtual void Write(const void* data, size_t size) = 0;
    // Overwrites bytes already written at `offset`; later writes still append.
    // A sink that cannot go back throws std::logic_error.
    virtual void Overwrite(size_t offset, const void* data, size_t size);
    void WriteByte(uint8_t b) { Write(&b, 1); }
    void WriteWord(uint16_t w)
    {
        const uint8_t le[2] = {uint8_t(w), uint8_t(w >> 8)};
        Write(le, 2);
    }
};

class TMemoryStream : public TStream {
public:
    void Write(const void* data, size_t size) override;
    void Overwrite(size_t offset, const void* data, size_t size) override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Creates or truncates the file, or takes over one already open (named by
// `path` in messages); a failed open or write throws std::runtime_error
// naming the file.
class TFileStream : public TStream {
public:
    explicit TFileStream(const std::string& path);
    TFileStream(std::FILE* file, const std::string& path);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    void Write(const void* data, size_t size) override;
    void Overwrite(size_t offset, const void* data, size_t size) override;
    // Flushes and closes, reporting a late write error; the destructor cannot.
    void Close();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace fw::gif
