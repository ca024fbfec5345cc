// The uninstaller's reading of "Uninstall.txt" and its plan of what to remove,
// on any file content. Whatever the list says, nothing outside the install
// folder is planned for removal unless the installer marked it as this
// installation's. In the input "%I%" stands for the install folder and "%H%"
// for the home folder, so seeds can name real paths of this run.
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

// A home folder with an installation in it, a file of the user's beside it and
// a symbolic link from the install folder to the user's folder.
struct Home {
    QTemporaryDir dir;
    QString home = dir.path();
    QString install = home + "/Framewright";

    Home()
    {
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        for (const auto& target : fw::install::kPayloadTargets)
            writeFile(install + '/' + target.path, "x");
        writeFile(home + "/Documents/Setup.ini", "the user's");
        QFile::link(home + "/Documents", install + "/Documents");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Home home;
    QByteArray content(reinterpret_cast<const char*>(bytes), qsizetype(size));
    content.replace("%I%", QFile::encodeName(home.install)).replace("%H%", QFile::encodeName(home.home));

    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    fw::install::UninstallList list;
    const bool headed = list.read(in);
    // Every line break ends one line; text after the last one is a line too.
    const qsizetype breaks = content.count('\n');
    if (list.lines().size() != breaks + (content.isEmpty() || content.endsWith('\n') ? 0 : 1))
        std::abort();
    if (!headed)
        return 0;

    const auto plan = fw::install::planRemoval(list.lines().mid(1), home.install);
    if (!plan)
        return 0;
    const QString folder = home.install + '/';
    for (const auto& file : plan->remove) {
        const QString& path = file.path();
        if (!fw::install::liesInside(folder, path) && fw::install::installationOf(path) != folder) {
            std::fprintf(stderr, "planned outside the installation: %s\n", qPrintable(path));
            std::abort();
        }
        if (path.startsWith(home.home + "/Documents") || path.startsWith(folder + "Documents/")) {
            std::fprintf(stderr, "planned a file of the user's: %s\n", qPrintable(path));
            std::abort();
        }
    }
    return 0;
}
