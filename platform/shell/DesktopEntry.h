#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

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
    QString icon;          // Icon=: a theme icon name or an icon file
    QString categories;    // Categories= of a program, "AudioVideo;Video;"
    QList<QPair<QString, QString>> extraKeys; // further keys ("X-..."), in this order
};

// The entry's text; `name` is what the menu or the desktop shows.
QString desktopEntryText(const QString& name, const ShellLink& link);

// Writes the entry to `file` (replacing it) and makes it executable, as
// desktops require before they trust a launcher. Returns false on failure,
// with `why` telling it; the old file then stays as it was.
// The shown name is the file name without the link suffix.
bool saveDesktopEntry(const QString& file, const ShellLink& link, QString* why = nullptr);

// The value of `key` in the [Desktop Entry] group of `file`, unescaped;
// nothing when the file cannot be read or has no such key.
std::optional<QString> desktopEntryValue(const QString& file, const QString& key);

// The folder part of a target: up to and including its last '/' or ':'.
QString targetFolder(const QString& target);

} // namespace fw::shell
