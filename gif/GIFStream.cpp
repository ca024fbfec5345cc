/*
 * Appends bytes to memory or to a stdio file and lets a caller patch bytes written earlier. Both
 * sinks go on appending after a patch, the file by seeking back to its end. Failures surface as
 * exceptions, but the destructor discards the result of fclose, so a writer that must know its
 * data arrived calls Close.
 */
#include "gif/GIFStream.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fw::gif {

void TMemoryStream::Write(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void TStream::Overwrite(size_t, const void*, size_t)
{
    throw std::logic_error("this stream cannot be rewritten");
}

void TMemoryStream::Overwrite(size_t offset, const void* data, size_t size)
{
    // A patch never grows the buffer: with 10 bytes held, offset 8 and size 4 would end at 12, so
    // it throws.
    if (offset + size > bytes_.size())
        throw std::out_of_range("overwrite past the end of the stream");
    std::memcpy(bytes_.data() + offset, data, size);
}

// The reason comes from errno, so call this right after the failed call.
static std::runtime_error fileError(const char* what, const std::string& path)
{
    return std::runtime_error(std::string(what) + " \"" + path + "\": " + std::strerror(errno));
}

TFileStream::TFileStream(const std::string& path) : path_(path)
{
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw fileError("Cannot create file", path);
}

TFileStream::TFileStream(std::FILE* file, const std::string& path) : path_(path), file_(file)
{
    if (!file_)
        throw fileError("Cannot create file", path);
}

TFileStream::~TFileStream()
{
    if (file_)
        std::fclose(file_);
}

void TFileStream::Write(const void* data, size_t size)
{
    if (!file_ || std::fwrite(data, 1, size, file_) != size)
        throw fileError("Cannot write file", path_);
}

void TFileStream::Overwrite(size_t offset, const void* data, size_t size)
{
    if (!file_ || fseeko(file_, off_t(offset), SEEK_SET) != 0 || std::fwrite(data, 1, size, file_) != size ||
        fseeko(file_, 0, SEEK_END) != 0)
        throw fileError("Cannot write file", path_);
}

void TFileStream::Close()
{
    if (!file_)
        return;
    std::FILE* f = file_;
    // Cleared before fclose, so the destructor does not close the handle again, even after the
    // throw below.
    file_ = nullptr;
    if (std::fclose(f) != 0)
        throw fileError("Cannot write file", path_);
}

}  // namespace fw::gif
