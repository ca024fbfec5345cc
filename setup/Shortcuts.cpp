// Desktop and Start Menu shortcuts, the program icon and the uninstall
// registration, made after the files are on disk; every file made is added to
// the uninstall list. Each shortcut and the icon carry the install folder
// they belong to: a file of the same name without that mark is the user's and
// is never replaced.
#include "setup/SetupWizard.h"

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/RegistryStore.h"
#include "platform/shell/WholeFile.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/OwnFiles.h"
#include "setup/kit/ProductArt.h"
#include "setup/kit/TipBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QListWidget>
#include <QBuffer>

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

// `name` + the link suffix in `folder` when that is free or one of ours,
// else the first free "name (2)", "name (3)" ...
QString SetupWizard::freeShortcutName(const QString& folder, const QString& name) const
{
    for (int n = 1; n < 1000; ++n) {
        const QString file = folder + (n == 1 ? name : QString("%1 (%2)").arg(name).arg(n)) + kLinkSuffix;
        const QFileInfo info(file);
        if ((!info.exists() && !info.isSymLink()) || !installationOf(file).isEmpty())
            return file;
    }
    return folder + name + kLinkSuffix; // a folder full of the user's files: saving fails below
}

fw::shell::ShellLink SetupWizard::shortcutTo(const QString& target, const QString& arguments) const
{
    fw::shell::ShellLink link{target, arguments, fw::shell::targetFolder(target), {}};
    link.icon = kIconName;
    if (!target.contains("://"))
        link.categories = "AudioVideo;Video;";
    link.extraKeys = {{kInstallMark, installDir}};
    return link;
}

void SetupWizard::createDesktopShortcut(const QString& name, const QString& target)
{
    const QString desktop = desktopShortcutFolder();
    if (desktop.isEmpty()) {
        // Nowhere to put it: nothing is made, so nothing is listed.
        QApplication::beep();
        return;
    }
    makeFolder(desktop);
    const QString file = freeShortcutName(desktop + '/', name);
    // The desktop shortcut leads to the main program, which opens the file it is handed.
    fw::shell::ShellLink link = shortcutTo(target);
    link.opensTypes = kVideoTypes;
    if (!writeFile(file, [&](const QString& f) { return fw::shell::saveDesktopEntry(f, link); }))
        QApplication::beep();
    uninstallLines->addItem(file);
}

void SetupWizard::createShortcut(const QString& target, const QString& arguments, const QString& description,
                                const QString& file, const QStringList& opensTypes)
{
    if (!file.endsWith(QString(kLinkSuffix).toUpper(), Qt::CaseInsensitive))
        throw std::runtime_error("EXT name only is 'LNK'!");
    fw::shell::ShellLink link = shortcutTo(target, arguments);
    link.description = description;
    link.opensTypes = opensTypes;
    if (!writeFile(file, [&](const QString& f) { return fw::shell::saveDesktopEntry(f, link); }))
        throw std::runtime_error("Can not save the shortcut " + file.toStdString());
}

// The Start Menu group step: a folder in the applications menu with four
// shortcuts. The help entry opens the program's own help viewer, since no
// desktop here opens the help file's format.
void SetupWizard::onMenuGroupClicked()
{
    const QString folder = groupFolder();
    if (folder.isEmpty() || !makeFolder(folder)) {
        showMessage(this, kSetupTitle, "Error! Can not create Start Menu Folder!", QMessageBox::NoIcon,
                    QMessageBox::Ok);
        return;
    }
    const QString web = freeShortcutName(folder, "Zintra Framewright Converter on the Web");
    const QString uninstall = freeShortcutName(folder, "Uninstall");
    const QString help = freeShortcutName(folder, "Zintra Framewright Converter Help");
    const QString program = freeShortcutName(folder, "Framewright");
    const int before = int(made_.size());
    try {
        createShortcut(kHomePage, {}, {}, web);
        createShortcut(installDir + kUninstaller, {}, {}, uninstall);
        createShortcut(installDir + kMainProgram, "--help-viewer", {}, help);
        createShortcut(installDir + kMainProgram, {}, {}, program, kVideoTypes);
    } catch (const std::exception&) {
        // None is listed, so none may stay: what this step made goes again.
        while (made_.size() > before)
            QFile::remove(made_.takeLast());
        return;
    }
    for (const QString& each : {program, help, uninstall, web})
        uninstallLines->addItem(each);
}

// The program's mark in the user's icon theme, for the shortcuts' Icon=.
void SetupWizard::installIcon()
{
    const QString file = iconFile();
    const QFileInfo info(file);
    const bool someoneElses = (info.exists() || info.isSymLink()) && installationOf(file).isEmpty();
    if (file.isEmpty() || someoneElses || !makeFolder(info.path()))
        return;
    QImage icon = productIcon(256).toImage();
    icon.setText(kInstallMark, installDir);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, "png").write(icon))
        return;
    const bool saved = writeFile(file, [&](const QString& f) { return fw::shell::writeWholeFile(f, png); });
    if (saved)
        uninstallLines->addItem(file);
}

void SetupWizard::writeRegistration()
{
    const QList<QPair<QString, QString>> values = {
        {"DisplayName", kProductName},
        {"UninstallString", '"' + installDir + kUninstaller + '"'},
        {"DisplayIcon", installDir + kMainProgram},
        {"InstallLocation", installDir},
        {"Publisher", kPublisher},
        {"URLInfoAbout", kProductPage},
        {"HelpLink", kProductPage},
        {"URLUpdateInfo", kProductPage},
    };
    fw::shell::RegistryStore().writeStrings(kUninstallKey, values);
}

} // namespace fw::install
