#include "platform/imaging/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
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

// Set for good once the program is being ended by a signal; `creating`
// counts the threads inside the creation of a temporary file. The remover
// sets the one and waits for the other to drop to zero, a creator counts
// itself in and then looks at the flag: so either the remover sees the new
// file published, or the creator sees the flag and creates nothing.
std::atomic<bool> removing{false};
std::atomic<int> creating{0};
// Files moved to their names, for the word on an interrupt.
std::atomic<int> committed{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in signal handlers");

// Keeps the signals off this thread while it creates a temporary file: the
// remover running here would wait for this very thread.
class CreationGuard {
public:
    CreationGuard()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
        creating.fetch_add(1);
    }
    ~CreationGuard()
    {
        creating.fetch_sub(1);
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    CreationGuard(const CreationGuard&) = delete;
    CreationGuard& operator=(const CreationGuard&) = delete;

private:
    sigset_t before_;
};
}  // namespace

void removeUnfinishedFiles() noexcept
{
    removing.store(true);
    while (creating.load() > 0) {
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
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
        int why = EINTR;
        {
            // Nothing in here allocates: the remover may be waiting for it
            // on a thread that holds the allocator's lock.
            const CreationGuard guard;
            if (!removing.load()) {
                fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                why = errno;
                if (fd_ >= 0)
                    slot_ = publish(name);
            }
        }
        errno = why;
        if (fd_ >= 0) {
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
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
    withdraw(slot_);
}

int AtomicFile::descriptor() const
{
    return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
}

std::FILE* AtomicFile::open() const
{
    const int fd = descriptor();
    if (fd < 0)
        return nullptr;
    // The descriptors share one position: start over as a fresh file would.
    std::FILE* stream = ::lseek(fd, 0, SEEK_SET) == 0 && ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!stream) {
        const int why = errno;
        ::close(fd);
        errno = why;
    }
    return stream;
}

void AtomicFile::commit()
{
    ::close(fd_);
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw systemError("Cannot write", target_);
    committed_ = true;
    committed.fetch_add(1);
    withdraw(slot_);
    slot_ = -1;
}

int committedFileCount() noexcept { return committed.load(); }

std::runtime_error writeFailure(const std::string& path, const std::string& otherwise)
{
    const std::string why = errno ? std::strerror(errno) : otherwise;
    return std::runtime_error("Cannot write \"" + path + "\"" + (why.empty() ? "" : ": " + why));
}

void writeFileBytes(const std::string& path, std::span<const uint8_t> bytes)
{
    AtomicFile file(path);
    FILE* f = file.open();
    if (!f)
        throw systemError("Cannot write", path);
    // The stream buffers: a full disk may only show when it is flushed on closing.
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int why = errno;
    if (std::fclose(f) != 0 && written) {
        written = false;
        why = errno;
    }
    if (!written) {
        errno = why;
        throw writeFailure(path, "the data could not be written");
    }
    file.commit();
}

}  // namespace fw::imaging
