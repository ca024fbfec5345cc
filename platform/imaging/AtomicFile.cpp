#include "platform/imaging/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace fw::imaging {

namespace {
std::runtime_error systemError(const std::string& what, const std::string& path)
{
    return std::runtime_error(what + " \"" + path + "\": " + std::strerror(errno));
}
}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target))
{
    static std::atomic<unsigned> counter{0};
    // Created here with the usual permissions (0666 less the umask) so the
    // finished file gets them too; O_EXCL keeps us off anyone else's file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target_ + ".part" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temp_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            throw systemError("Cannot create", target_);
    }
    throw systemError("Cannot create", target_);
}

AtomicFile::~AtomicFile()
{
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
}

void AtomicFile::commit()
{
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw systemError("Cannot write", target_);
    committed_ = true;
}

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    AtomicFile file(path);
    FILE* f = std::fopen(file.tempPath().c_str(), "wb");
    if (!f)
        throw systemError("Cannot write", path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        throw systemError("Cannot write", path);
    file.commit();
}

}  // namespace fw::imaging
