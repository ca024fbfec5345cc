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

// The temporary files in progress, in fixed storage a signal handler can read.
// A slot is claimed, filled, then published; the handler reads published ones.
constexpr int kSlots = 32;
struct Unfinished {
    std::atomic<bool> claimed{false};
    std::atomic<bool> published{false};
    char path[4096];
};
Unfinished unfinished[kSlots];

int publish(const std::string& path)
{
    if (path.size() >= sizeof unfinished[0].path)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (unfinished[i].claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(unfinished[i].path, path.c_str(), path.size() + 1);
            unfinished[i].published.store(true);
            return i;
        }
    }
    return -1;  // more files at once than slots: that one is not cleaned on Ctrl-C
}

void withdraw(int slot)
{
    if (slot < 0)
        return;
    unfinished[slot].published.store(false);
    unfinished[slot].claimed.store(false);
}
}  // namespace

void removeUnfinishedFiles() noexcept
{
    for (Unfinished& u : unfinished)
        if (u.published.load())
            ::unlink(u.path);
}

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
            slot_ = publish(temp_);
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
    withdraw(slot_);
}

void AtomicFile::commit()
{
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw systemError("Cannot write", target_);
    committed_ = true;
    withdraw(slot_);
    slot_ = -1;
}

std::runtime_error writeFailure(const std::string& path, const std::string& otherwise)
{
    const std::string why = errno ? std::strerror(errno) : otherwise;
    return std::runtime_error("Cannot write \"" + path + "\"" + (why.empty() ? "" : ": " + why));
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
