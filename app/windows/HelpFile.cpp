/*
 * Finds the help file in the given folder by its exact name, then by scanning the folder.
 */
#include "app/windows/HelpFile.h"

#include <QDir>
#include <QFileInfo>

namespace fw {

QString findHelpFile(const QString& appDir)
{
    const QString name = QStringLiteral("Framewright Help.CHM");
    const QDir folder(appDir);
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    // Matters on case-sensitive file systems, where the exact name misses other spellings.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files))
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    return {};
}

} // namespace fw
