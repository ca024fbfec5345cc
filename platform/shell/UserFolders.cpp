/*
 * Works out folder paths from environment variables and, for documents and desktop, from
 * user-dirs.dirs in the config folder. Paths below the home folder are built by underHome(), which
 * passes an unknown home on as an empty string; a plain concatenation would yield a path at the
 * root, such as "/.config". Results are not cached, so a changed variable counts from the next
 * call.
 */
#include "platform/shell/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace fw::shell {
namespace {

// An XDG variable counts only when it holds an absolute path.
QString absoluteEnv(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // An unset variable reads as empty, which is not absolute. Cleaning drops a trailing slash, so
    // "/home/u/" gives "/home/u" and callers can append '/'.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

QString underHome(const QString& rest)
{
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : home + '/' + rest;
}

// Reads one entry of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop".
QString userDir(const QString& key, const QString& fallback)
{
    const QString config = configFolder();
    QFile file(config + "/user-dirs.dirs");
    if (!config.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.startsWith(key + "=\"") || !line.endsWith('"'))
                continue;
            // Skips the key, '=' and the opening quote; chop() then takes the closing one, leaving
            // $HOME/Desktop in the example above.
            QString value = line.mid(key.size() + 2);
            value.chop(1);
            if (value.startsWith("$HOME/"))
                return underHome(value.mid(6));
            if (value == "$HOME")
                return homeFolder();
            // A relative value is passed over and the search goes on; the fallback applies when no
            // line gives a usable path.
            if (QDir::isAbsolutePath(value))
                return QDir::cleanPath(value);
        }
    }
    return underHome(fallback);
}

} // namespace

QString homeFolder() { return absoluteEnv("HOME"); }

QString configFolder()
{
    const QString xdg = absoluteEnv("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? underHome(".config") : xdg;
}

QString dataFolder()
{
    const QString xdg = absoluteEnv("XDG_DATA_HOME");
    return xdg.isEmpty() ? underHome(".local/share") : xdg;
}

QString documentsFolder() { return userDir("XDG_DOCUMENTS_DIR", "Documents"); }

QString desktopFolder() { return userDir("XDG_DESKTOP_DIR", "Desktop"); }

QString programsFolder()
{
    const QString data = dataFolder();
    return data.isEmpty() ? QString() : data + "/applications";
}

QString tempFolder()
{
    const QString tmp = absoluteEnv("TMPDIR");
    return tmp.isEmpty() ? QStringLiteral("/tmp") : tmp;
}

} // namespace fw::shell
