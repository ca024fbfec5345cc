#pragma once

#include <QString>

// The user's special folders, found the freedesktop way ($HOME, XDG base
// directories and user-dirs.dirs) so a test can move them all by setting HOME
// and XDG_* variables. A folder that cannot be determined is an empty string.
namespace fw::shell {

QString homeFolder();
QString configFolder();    // $XDG_CONFIG_HOME, else ~/.config
QString dataFolder();      // $XDG_DATA_HOME, else ~/.local/share
QString documentsFolder(); // XDG_DOCUMENTS_DIR, else ~/Documents
QString desktopFolder();   // XDG_DESKTOP_DIR, else ~/Desktop
QString programsFolder();  // the applications menu folder: dataFolder()/applications
QString tempFolder();      // $TMPDIR, else /tmp

} // namespace fw::shell
