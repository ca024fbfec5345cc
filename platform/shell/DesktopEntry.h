#pragma once

#include <QString>
#include <QStringList>

// Shortcuts are freedesktop desktop entries: a program (or a document, opened
// with the user's default application) becomes Type=Application with Exec and
// Path, a web address becomes Type=Link with URL.
namespace fw::shell {

// The suffix a shortcut file carries on this platform.
inline constexpr const char* kLinkSuffix = ".desktop";

struct ShellLink {
    QString target;        // a program, a document or a web address
    QString arguments;     // appended to the command line as they stand
    QString workingFolder; // Path=; not used for web addresses
    QString description;   // Comment=
    // For a program that opens files: the command line ends in the file the
    // desktop hands over (%f), and the MIME types make it an "Open with" choice.
    QStringList opensTypes;
};

// The entry's text; `name` is what the menu or the desktop shows.
QString desktopEntryText(const QString& name, const ShellLink& link);

// Writes the entry to `file` (replacing it) and makes it executable, as
// desktops require before they trust a launcher. Returns false on failure.
// The shown name is the file name without the link suffix.
bool saveDesktopEntry(const QString& file, const ShellLink& link);

// The folder part of a target: up to and including its last '/' or ':'.
QString targetFolder(const QString& target);

} // namespace fw::shell
