/*
 * Builds the text of a desktop entry from a ShellLink, saves it as an executable file and reads
 * single values back. Values are escaped on writing and unescaped on reading, so text with line
 * breaks or backslashes survives the round trip. The Exec line has two layers: its target is
 * quoted first, then the whole line is escaped like other values. Reading takes off only the outer
 * layer.
 */
#include "platform/shell/DesktopEntry.h"

#include "platform/shell/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace fw::shell {
namespace {

bool isWebAddress(const QString& target) { return target.contains("://"); }

// Escapes for a desktop entry string value.
QString escapeValue(QString s)
{
    // Backslashes go first: done later, this would double the ones the other replacements put in.
    s.replace('\\', "\\\\");
    s.replace('\n', "\\n");
    s.replace('\t', "\\t");
    s.replace('\r', "\\r");
    return s;
}

// One argument of an Exec line: always quoted, with the characters that are
// special inside quotes escaped, and '%' doubled so it is no field code.
QString quoteArgument(QString s)
{
    QString out;
    for (QChar c : s) {
        // The finished Exec line is escaped once more as a value, so a '$' in the target reaches
        // the file with two backslashes before it.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    out.replace('%', "%%");
    return '"' + out + '"';
}

QString unescapeValue(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. An unknown escape yields
        // the character after it, which also turns a doubled backslash into one.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar e = s[++i];
        out += e == 's' ? QChar(' ') : e == 'n' ? QChar('\n') : e == 't' ? QChar('\t') : e == 'r' ? QChar('\r') : e;
    }
    return out;
}

QString shownName(const QString& file)
{
    QString name = QFileInfo(file).fileName();
    if (name.endsWith(kLinkSuffix, Qt::CaseInsensitive))
        name.chop(int(qstrlen(kLinkSuffix)));
    return name;
}

} // namespace

QString targetFolder(const QString& target)
{
    // The separator stays in the result: "/a/b" gives "/a/". With neither separator both searches
    // return -1, and the result is empty.
    const qsizetype cut = std::max(target.lastIndexOf('/'), target.lastIndexOf(':'));
    return target.left(cut + 1);
}

QString desktopEntryText(const QString& name, const ShellLink& link)
{
    QString text = "[Desktop Entry]\n";
    text += "Version=1.0\n";
    text += "Name=" + escapeValue(name) + '\n';
    if (!link.description.isEmpty())
        text += "Comment=" + escapeValue(link.description) + '\n';
    if (!link.icon.isEmpty())
        text += "Icon=" + escapeValue(link.icon) + '\n';
    for (const auto& [key, value] : link.extraKeys)
        text += key + '=' + escapeValue(value) + '\n';
    // A link entry ends here: arguments, working folder, types and categories are left out for a
    // web address.
    if (isWebAddress(link.target)) {
        text += "Type=Link\n";
        text += "URL=" + escapeValue(link.target) + '\n';
        return text;
    }
    text += "Type=Application\n";
    // A document is handed to the user's default application for its type.
    QString exec = QFileInfo(link.target).isExecutable() && !QFileInfo(link.target).isDir()
                       ? quoteArgument(link.target)
                       : "xdg-open " + quoteArgument(link.target);
    // Arguments are added as ready command-line text: only '%' is doubled, so any quoting they
    // need must already be in them.
    if (!link.arguments.isEmpty())
        exec += ' ' + QString(link.arguments).replace('%', "%%");
    // Added after the doubling, so it stays a field code that the desktop replaces with the opened
    // file.
    if (!link.opensTypes.isEmpty())
        exec += " %f";
    text += "Exec=" + escapeValue(exec) + '\n';
    // The list ends with a semicolon too: two types give "text/plain;text/html;".
    if (!link.opensTypes.isEmpty())
        text += "MimeType=" + link.opensTypes.join(';') + ";\n";
    if (!link.workingFolder.isEmpty())
        text += "Path=" + escapeValue(link.workingFolder) + '\n';
    text += "Terminal=false\n";
    if (!link.categories.isEmpty())
        text += "Categories=" + escapeValue(link.categories) + '\n';
    return text;
}

std::optional<QString> desktopEntryValue(const QString& file, const QString& key)
{
    QFile in(file);
    // A desktop entry is a few lines: anything large is not one.
    if (in.size() > 65536 || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only lines of the main group count: another group header switches this off, so a Name
    // belonging to an action is not taken for the entry's own. The first match wins, and since '='
    // must follow the key, "Name" does not match "Name[de]=".
    bool inEntry = false;
    for (const QByteArray& raw : in.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith(key + '='))
            return unescapeValue(line.mid(key.size() + 1));
    }
    return std::nullopt;
}

bool saveDesktopEntry(const QString& file, const ShellLink& link, QString* why)
{
    // Desktops start only entries that may be executed.
    const QFileDevice::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                 | QFile::ExeOther;
    return writeWholeFile(file, desktopEntryText(shownName(file), link).toUtf8(), why, permissions);
}

} // namespace fw::shell
