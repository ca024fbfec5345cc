#pragma once

#include "platform/shell/FileDelete.h"

#include <QStringList>
#include <functional>
#include <optional>

// What the uninstaller may remove of the lines of "Uninstall.txt". The list
// is a plain file that whoever can write the install folder could change, so
// no line is taken as it stands: only the program's files inside the
// registered install folder, reached without a symbolic link, and the
// shortcuts and icon the installer marked as this installation's are removed.
namespace fw::install {

// Every file to remove is pinned as it was found (see PinnedFile): whatever
// replaces one of them, or a folder on its way, before it is removed stays.
struct RemovalPlan {
    QList<fw::shell::PinnedFile> remove;      // in list order; the list itself is not among them
    std::optional<fw::shell::PinnedFile> list; // the installed "Uninstall.txt", removed last
    QStringList skipped;                       // lines naming something that exists but is not ours
};

// `lines` are the list's lines after the header; `installDir` is the install
// folder the registration records. Nothing when the list is not one Setup
// wrote for that folder.
std::optional<RemovalPlan> planRemoval(const QStringList& lines, const QString& installDir);

// Removes the planned files in order, calling `each` with every file's path
// before it goes, then the list, but only when everything else went: while
// something stays, the list lets a later run finish the work. Returns what stays.
QStringList carryOut(const RemovalPlan& plan, const std::function<void(const QString& path)>& each = {});

// A few lines of paths for a message box, each after a "\r"; the rest are counted.
QString pathLines(const QStringList& paths);

// Whether `path` lies below `folder` (ending in '/') with every folder on the
// way a real folder, not a symbolic link. The last step may be a link.
bool liesInside(const QString& folder, const QString& path);

} // namespace fw::install
