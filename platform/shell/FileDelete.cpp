/*
 * Walks from a folder down to a file twice, keeping a handle on the directory reached and looking
 * up the next name relative to it. The first walk, pin(), records device and inode at each level;
 * the second, remove(), compares them level by level before it unlinks. Both walks open
 * directories with the same flags, so an unchanged tree leads them to the same objects.
 */
#include "platform/shell/FileDelete.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::shell {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    // Swapping hands the old descriptor to the temporary, which closes it at the end of the
    // statement. In "dir = Descriptor(openat(dir.get(), ...))" the parent is therefore still open
    // while the child is looked up.
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Refuses names that would not go exactly one level down. A doubled slash, as in "b//c", splits
// into "b", "" and "c" and fails on the empty name.
bool isStep(const QString& name) { return !name.isEmpty() && name != "." && name != ".."; }

} // namespace

std::optional<PinnedFile> PinnedFile::pin(const QString& folder, const QString& path)
{
    if (!folder.endsWith('/') || !path.startsWith(folder))
        return std::nullopt;
    PinnedFile file;
    file.path_ = path;
    file.folder_ = folder;
    file.steps_ = path.mid(folder.size()).split('/');
    for (const QString& step : file.steps_)
        if (!isStep(step))
            return std::nullopt;
    // The folder itself may be reached through links (a home folder moved
    // elsewhere); nothing below it may.
    Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0)
        return std::nullopt;
    file.identity_.push_back({st.st_dev, st.st_ino});
    // Stops before the last step, which is the file itself and is not opened. With steps x, y, f
    // it opens x and y; identity_ then holds folder, x, y, f, so step i sits at index i + 1.
    for (qsizetype i = 0; i + 1 < file.steps_.size(); ++i) {
        dir = Descriptor(::openat(dir.get(), QFile::encodeName(file.steps_[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0)
            return std::nullopt;
        file.identity_.push_back({st.st_dev, st.st_ino});
    }
    // AT_SYMLINK_NOFOLLOW makes a link in last place count as itself: its own inode is pinned, not
    // that of the file it leads to.
    if (::fstatat(dir.get(), QFile::encodeName(file.steps_.last()).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
        || S_ISDIR(st.st_mode))
        return std::nullopt;
    file.identity_.push_back({st.st_dev, st.st_ino});
    return file;
}

bool PinnedFile::remove() const
{
    const auto same = [&](int fd, size_t step) {
        struct stat st {};
        return fd >= 0 && ::fstat(fd, &st) == 0 && Identity{st.st_dev, st.st_ino} == identity_[step];
    };
    Descriptor dir(::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!same(dir.get(), 0))
        return false;
    for (qsizetype i = 0; i + 1 < steps_.size(); ++i) {
        dir = Descriptor(::openat(dir.get(), QFile::encodeName(steps_[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!same(dir.get(), size_t(i) + 1))
            return false;
    }
    const QByteArray name = QFile::encodeName(steps_.last());
    struct stat st {};
    if (::fstatat(dir.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (Identity{st.st_dev, st.st_ino} != identity_.back())
        return false;
    return ::unlinkat(dir.get(), name.constData(), 0) == 0 || errno == ENOENT;
}

} // namespace fw::shell
