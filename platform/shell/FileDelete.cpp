#include "platform/shell/FileDelete.h"

#include <QFile>
#include <QFileInfo>

namespace fw::shell {

bool deleteForGood(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

} // namespace fw::shell
