#include "setup/kit/RemovalPlan.h"

#include "setup/PayloadTable.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/OwnFiles.h"

#include <QDir>
#include <QFileInfo>

namespace fw::install {
namespace {

QString folderOf(const QString& path) { return QDir::cleanPath(path) + '/'; }

// One of the program's files in the install folder.
bool isProgramPath(const QString& installDir, const QString& path)
{
    for (const PayloadTarget& target : kPayloadTargets)
        if (path == installDir + target.path)
            return true;
    return false;
}

// Directly in the folder of the desktop shortcut, the menu group or the icon.
bool isEntryPath(const QString& path)
{
    const QString parent = folderOf(QFileInfo(path).path());
    for (const QString& folder : {desktopShortcutFolder(), groupFolder(), QFileInfo(iconFile()).path()})
        if (!folder.isEmpty() && parent == folderOf(folder))
            return true;
    return false;
}

// What is there is what Setup put there: a program file (or a link in its
// place) reached without a symbolic link, or an entry marked as this
// installation's.
bool isOurs(const QString& installDir, const QString& path)
{
    const QFileInfo info(path);
    if (isProgramPath(installDir, path))
        return (!info.isDir() || info.isSymLink()) && liesInside(installDir, path);
    return installationOf(path) == installDir;
}

} // namespace

bool liesInside(const QString& folder, const QString& path)
{
    if (!folder.endsWith('/') || !path.startsWith(folder) || path.size() == folder.size())
        return false;
    const QStringList steps = path.mid(folder.size()).split('/');
    QString at = folder.chopped(1);
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        at += '/' + steps[i];
        const QFileInfo info(at);
        if (info.isSymLink() || !info.isDir())
            return false;
    }
    return true;
}

std::optional<RemovalPlan> planRemoval(const QStringList& lines, const QString& registered)
{
    if (!QDir::isAbsolutePath(registered))
        return std::nullopt;
    const QString installDir = folderOf(registered);
    // Setup always writes the program's files first, in this order.
    if (lines.size() < kPayloadCount)
        return std::nullopt;
    for (int n = 0; n < kPayloadCount; ++n)
        if (QDir::cleanPath(lines[n]) != installDir + kPayloadTargets[n].path)
            return std::nullopt;

    RemovalPlan plan;
    const QString list = installDir + kListFile;
    plan.list = fw::shell::PinnedFile::pin(installDir, list);
    QStringList planned;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // ".." could lead out of a folder through a symbolic link before the
        // lexical clean-up takes it back; Setup never writes it.
        const bool climbs = line.split('/').contains("..");
        const QString path = climbs ? QString() : QDir::cleanPath(QDir(installDir).filePath(line));
        if (path == list || (!path.isEmpty() && planned.contains(path)))
            continue;
        if (climbs || !(isProgramPath(installDir, path) || isEntryPath(path))) {
            plan.skipped << line; // nothing Setup writes
            continue;
        }
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue; // gone already: nothing to do
        // Pinned before it is looked at, so what is removed is what was judged.
        const auto pinned = fw::shell::PinnedFile::pin(isProgramPath(installDir, path) ? installDir : folderOf(info.path()), path);
        if (pinned && isOurs(installDir, path)) {
            plan.remove << *pinned;
            planned << path;
        } else {
            plan.skipped << line;
        }
    }
    return plan;
}

QStringList carryOut(const RemovalPlan& plan, const std::function<void(const QString& path)>& each)
{
    QStringList stays;
    for (const fw::shell::PinnedFile& file : plan.remove) {
        if (each)
            each(file.path());
        if (!file.remove())
            stays << file.path();
    }
    if (stays.isEmpty() && plan.list) {
        if (each)
            each(plan.list->path());
        if (!plan.list->remove())
            stays << plan.list->path();
    }
    return stays;
}

QString pathLines(const QStringList& paths)
{
    constexpr int kShown = 8;
    QString text;
    for (qsizetype i = 0; i < std::min<qsizetype>(paths.size(), kShown); ++i)
        text += '\r' + paths[i];
    if (paths.size() > kShown)
        text += QString("\r... and %1 more").arg(paths.size() - kShown);
    return text;
}

} // namespace fw::install
