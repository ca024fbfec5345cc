// Desktop and Start Menu shortcuts and the uninstall registration, made after
// the files are on disk; every shortcut made is added to the uninstall list.
#include "setup/SetupForm.h"

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/RegistryStore.h"
#include "platform/shell/UserFolders.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/TipBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <stdexcept>

namespace fw::install {

using fw::shell::kLinkSuffix;

namespace {

// The video types the program opens, so the desktop offers it under "Open with".
const QStringList kVideoTypes = {
    "video/x-msvideo", "video/mpeg", "video/x-ms-wmv", "video/x-ms-asf", "video/x-ms-vob", "video/mp4",
    "video/3gpp", "video/quicktime", "video/x-matroska", "video/webm", "video/x-flv", "video/ogg",
    "video/mp2t", "application/vnd.rn-realmedia", "application/vnd.rn-realmedia-vbr",
};

} // namespace

void TSetupForm::CreateDesktopShortcut(const QString& name, const QString& target)
{
    // The desktop shortcut leads to the main program, which opens the file it is handed.
    const fw::shell::ShellLink link{target, {}, fw::shell::targetFolder(target), {}, kVideoTypes};
    const auto desktop = fw::shell::RegistryStore().readString(kDesktopKey, "Desktop");
    if (!desktop || desktop->isEmpty()) {
        // Nowhere to put it: nothing is made, so nothing is listed.
        QApplication::beep();
        return;
    }
    QDir().mkpath(*desktop);
    const QString file = *desktop + '/' + name;
    const QString linkFile = file + kLinkSuffix;
    const bool saved = fw::shell::saveDesktopEntry(file, link);
    if (QFileInfo::exists(linkFile))
        QFile::remove(linkFile);
    if (!saved || !QFile::rename(file, linkFile))
        QApplication::beep();
    ListBox2->addItem(linkFile);
}

void TSetupForm::CreateShortcut(const QString& target, const QString& arguments, const QString& description,
                                const QString& file, const QStringList& opensTypes)
{
    if (!file.endsWith(QString(kLinkSuffix).toUpper(), Qt::CaseInsensitive))
        throw std::runtime_error("EXT name only is 'LNK'!");
    if (!fw::shell::saveDesktopEntry(file, {target, arguments, fw::shell::targetFolder(target), description,
                                             opensTypes}))
        throw std::runtime_error("Can not save the shortcut " + file.toStdString());
}

// The Start Menu group step: a folder in the applications menu with four shortcuts.
void TSetupForm::testClick()
{
    QString programs = fw::shell::programsFolder();
    QString group = kGroupName;
    if (group.startsWith('/'))
        group.remove(0, 1);
    if (!group.endsWith('/'))
        group += '/';
    const QString folder = programs + '/' + group;
    if (programs.isEmpty() || !QDir().mkpath(folder)) {
        showMessage(this, kSetupTitle, "Error! Can not create Start Menu Folder!", QMessageBox::NoIcon,
                    QMessageBox::Ok);
        return;
    }
    const QString suffix = kLinkSuffix;
    const QString web = folder + "Zintra Framewright Converter on the Web" + suffix;
    const QString uninstall = folder + "Uninstall" + suffix;
    const QString help = folder + "Zintra Framewright Converter Help" + suffix;
    const QString program = folder + "Framewright" + suffix;
    try {
        CreateShortcut(kHomePage, {}, {}, web);
        CreateShortcut(InstallDir + kUninstaller, {}, {}, uninstall);
        CreateShortcut(InstallDir + "Framewright HELP.CHM", {}, {}, help);
        CreateShortcut(InstallDir + kMainProgram, {}, {}, program, kVideoTypes);
    } catch (const std::exception&) {
        return; // what was made stays on disk, but none of it is listed
    }
    for (const QString& each : {program, help, uninstall, web})
        ListBox2->addItem(each);
}

void TSetupForm::writeRegistration()
{
    fw::shell::RegistryStore registry;
    const QPair<QString, QString> values[] = {
        {"DisplayName", kProductName},
        {"UninstallString", '"' + InstallDir + kUninstaller + '"'},
        {"DisplayIcon", InstallDir + kMainProgram},
        {"InstallLocation", InstallDir},
        {"Publisher", kPublisher},
        {"URLInfoAbout", kProductPage},
        {"HelpLink", kProductPage},
        {"URLUpdateInfo", kProductPage},
    };
    for (const auto& [name, data] : values)
        registry.writeString(kUninstallKey, name, data);
}

} // namespace fw::install
