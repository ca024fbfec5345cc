#include "platform/shell/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fw::shell {

QStringList runningExecutableNames()
{
    QStringList names;
    const QDir proc("/proc");
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        QString exe = QFile::symLinkTarget(proc.filePath(pid + "/exe"));
        if (exe.endsWith(" (deleted)"))
            exe.chop(10);
        if (!exe.isEmpty()) {
            names << QFileInfo(exe).fileName();
            continue;
        }
        QFile comm(proc.filePath(pid + "/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return names;
}

} // namespace fw::shell
