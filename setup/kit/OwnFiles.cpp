/*
 * Works out where the files outside the install folder go, and reads the install mark back out of
 * such files. An empty string stands for an unknown place or an unmarked file, so a caller has to
 * test for it before using the result.
 */
#include "setup/kit/OwnFiles.h"

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/RegistryStore.h"
#include "platform/shell/UserFolders.h"
#include "setup/kit/InstallNames.h"

#include <QFileInfo>
#include <QImageReader>

namespace fw::install {

QString desktopShortcutFolder()
{
    return fw::shell::RegistryStore().readString(kDesktopKey, "Desktop").value_or(QString());
}

QString groupFolder()
{
    const QString programs = fw::shell::programsFolder();
    // Appending to an empty folder would give a path at the root, "/Zintra Framewright
    // Converter/".
    return programs.isEmpty() ? QString() : programs + '/' + kGroupName + '/';
}

QString iconFile()
{
    const QString data = fw::shell::dataFolder();
    return data.isEmpty() ? QString() : data + "/icons/hicolor/256x256/apps/" + kIconName + ".png";
}

QString installationOf(const QString& file)
{
    const QFileInfo info(file);
    // isFile() follows links, so a link to a regular file has to be ruled out separately.
    if (info.isSymLink() || !info.isFile())
        return {};
    if (file.endsWith(fw::shell::kLinkSuffix))
        return fw::shell::desktopEntryValue(file, kInstallMark).value_or(QString());
    if (file.endsWith(".png")) {
        QImageReader reader(file, "png");
        return reader.text(kInstallMark);
    }
    return {};
}

} // namespace fw::install
