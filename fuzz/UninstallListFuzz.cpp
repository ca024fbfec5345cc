// The uninstaller's reading of "Uninstall.txt" and its plan of what to remove,
// on any file content. Whatever the list says, nothing outside the install
// folder is planned for removal unless the installer marked it as this
// installation's: checked here by real paths and the file's own bytes, not by
// the plan's own rules. Each input is planned for two installations, a plain
// one and one whose LibAV folder is a symbolic link to a folder of the user's.
// In the input "%I%" stands for the install folder and "%H%" for the home
// folder, so seeds can name real paths of this run.
#include "setup/kit/OwnFiles.h"
#include "setup/PayloadTable.h"
#include "setup/kit/RemovalPlan.h"
#include "setup/kit/UninstallList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// A home folder with two installations in it, a file of the user's beside
// them and symbolic links from the install folders to the user's folders.
struct Home {
    QTemporaryDir dir;
    QString home = dir.path();
    QString install = home + "/Framewright";
    QString linkedInstall = home + "/Linked";

    Home()
    {
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        for (const auto& target : fw::install::kPayloadTargets) {
            writeFile(install + '/' + target.path, "x");
            const QString path = QString(target.path);
            writeFile((path.startsWith("LibAV/") ? home + "/Libraries/" + path.mid(6) : linkedInstall + '/' + path), "x");
        }
        writeFile(home + "/Documents/Setup.ini", "the user's");
        QFile::link(home + "/Documents", install + "/Documents");
        QFile::link(home + "/Libraries", linkedInstall + "/LibAV");
    }
};

// Whether `path` may be removed for the installation in `folder` (no '/' at
// its end): its folder, symbolic links resolved, lies in the installation's
// real folder, or the file itself, not a link, carries that installation's mark.
bool mayRemove(const QString& folder, const QString& path)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (!real.isEmpty() && (parent == real || parent.startsWith(real + '/')))
        return true;
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QByteArray mark = QByteArray(fw::install::kInstallMark);
    const QByteArray named = QFile::encodeName(folder + '/');
    return bytes.contains(mark + '=' + named + '\n') || bytes.contains(mark + '\0' + named);
}

void checkPlan(const QByteArray& input, const QString& install, const QString& home)
{
    QByteArray content = input;
    content.replace("%I%", QFile::encodeName(install)).replace("%H%", QFile::encodeName(home));

    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    fw::install::UninstallList list;
    const bool headed = list.read(in);
    // Every line break ends one line; text after the last one is a line too.
    const qsizetype breaks = content.count('\n');
    if (list.lines().size() != breaks + (content.isEmpty() || content.endsWith('\n') ? 0 : 1))
        std::abort();
    if (!headed)
        return;

    const auto plan = fw::install::planRemoval(list.lines().mid(1), install);
    if (!plan)
        return;
    for (const auto& file : plan->remove) {
        const QString& path = file.path();
        if (!mayRemove(install, path)) {
            std::fprintf(stderr, "planned outside the installation: %s\n", qPrintable(path));
            std::abort();
        }
        if (path.startsWith(home + "/Documents") || path.startsWith(install + "/Documents/")) {
            std::fprintf(stderr, "planned a file of the user's: %s\n", qPrintable(path));
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Home home;
    const QByteArray content(reinterpret_cast<const char*>(bytes), qsizetype(size));
    for (const QString& install : {home.install, home.linkedInstall})
        checkPlan(content, install, home.home);
    return 0;
}
