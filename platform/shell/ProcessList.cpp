#include "platform/shell/ProcessList.h"

#include <QDir>
#include <QFile>

namespace fw::shell {

QStringList runningProgramFiles()
{
    QStringList files;
    const QDir proc("/proc");
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        QString exe = QFile::symLinkTarget(proc.filePath(pid + "/exe"));
        // A program file replaced while it runs is still that program.
        if (exe.endsWith(" (deleted)"))
            exe.chop(10);
        if (!exe.isEmpty())
            files << exe;
    }
    return files;
}

} // namespace fw::shell
