#pragma once

#include <QString>

// The files the installer writes outside the install folder: the desktop
// shortcut, the entries of the applications-menu group and the program icon.
// Each carries the install folder it belongs to, so the installer never
// replaces, and the uninstaller never removes, a file of the user's that
// merely has the same name.
namespace fw::install {

// The desktop entry key, or the icon's text, that names the install folder.
inline constexpr const char* kInstallMark = "X-Zintra-InstallLocation";

// The desktop folder as the registry names it; empty when unknown.
QString desktopShortcutFolder();
// The applications-menu group, ending in '/'; empty when unknown.
QString groupFolder();
// The program icon in the user's icon theme; empty when unknown.
QString iconFile();

// The install folder (ending in '/') a file written by the installer belongs
// to; empty for anything else: a user's file, a symbolic link, a folder or a
// missing file.
QString installationOf(const QString& file);

} // namespace fw::install
