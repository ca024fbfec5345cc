#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace fw::shell {

// A file (or link) to be deleted for good, pinned when the deletion is
// planned: the folder it was reached from, the name of every step below it
// and the device and inode of each step. Deleting walks the same steps again
// through directory handles, without following a link below the folder, and
// deletes only when every step is still the one planned. A folder swapped for
// a link, or for another folder, in between therefore costs nothing outside:
// the file stays and the deletion reports it.
class PinnedFile {
public:
    // Pins `path`, which lies below `folder` (ending in '/'). Nothing when it
    // is missing, a folder, or reached through a link below `folder`.
    static std::optional<PinnedFile> pin(const QString& folder, const QString& path);

    const QString& path() const { return path_; }
    // Deletes it: no trash, no undo. True when it is gone, also when it was
    // gone already; false when it stays, as when a step is no longer the one
    // planned or the file cannot be deleted.
    bool remove() const;

private:
    struct Identity {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity&) const = default;
    };
    QString path_, folder_;
    QStringList steps_;              // below folder_, the file's own name last
    std::vector<Identity> identity_; // folder_, then each step
};

} // namespace fw::shell
