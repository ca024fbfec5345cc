/*
 * Keeps keys and string values in a text file of bracketed key lines, each followed by its
 * "name"="value" lines. Nothing is cached between calls: reads parse the file through load(), and
 * changes load it, edit the list and write it back whole through save(). Escaping in quote() and
 * unquote() keeps a pair on one line, which the line-by-line parser depends on.
 */
#include "platform/shell/RegistryStore.h"

#include "platform/shell/UserFolders.h"
#include "platform/shell/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fw::shell {
namespace {

const QString kRoot = QStringLiteral("HKEY_CURRENT_USER\\");
const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Brings caller paths and stored paths to one form, so "\Software\X\" and "Software\X" name the
// same key. Backslashes inside the path stay.
QString normalKey(QString key)
{
    while (key.startsWith('\\'))
        key.remove(0, 1);
    while (key.endsWith('\\'))
        key.chop(1);
    return key;
}

bool sameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The added backslash makes the match end at a path step: "Software\Foo\Bar" lies below
// "Software\Foo", but "Software\FooBar" does not.
bool isSubKey(const QString& path, const QString& key)
{
    return path.size() > key.size() && path.startsWith(key + '\\', Qt::CaseInsensitive);
}

QString quote(QString s)
{
    // Backslashes must be doubled first; done later, this would also double the ones the next
    // replacements add. The text a"b becomes "a\"b" in the file.
    s.replace('\\', "\\\\");
    s.replace('"', "\\\"");
    s.replace('\n', "\\n");
    s.replace('\r', "\\r");
    return '"' + s + '"';
}

// Reads one quoted string starting at line[pos] == '"'; advances pos past it.
std::optional<QString> unquote(const QString& line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            const QChar e = line[++pos];
            // Apart from n and r, an escaped character stands for itself, which covers both the
            // doubled backslash and the escaped quote.
            out += e == 'n' ? QChar('\n') : e == 'r' ? QChar('\r') : e;
        } else {
            out += c;
        }
    }
    // The line ended before a closing quote. load() then skips the line instead of storing a
    // cut-off value.
    return std::nullopt;
}

} // namespace

QString RegistryStore::defaultFile()
{
    // Without a config folder the name stays empty; load() then finds no keys and save() refuses
    // to write.
    const QString config = configFolder();
    return config.isEmpty() ? QString() : config + "/Zintrasoft/registry.reg";
}

RegistryStore::RegistryStore(QString file) : file_(std::move(file)) {}

// Lines it does not understand are skipped, so a damaged store still yields
// every key and value that can be read.
QList<RegistryStore::Key> RegistryStore::load() const
{
    QList<Key> keys;
    QFile in(file_);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    qsizetype current = -1; // index: appending may move the keys
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            QString path = line.mid(1, line.size() - 2);
            if (!path.startsWith(kRoot, Qt::CaseInsensitive)) {
                // Forgets the current key, so values listed under another root are skipped and do
                // not end up in the key read before it.
                current = -1;
                continue;
            }
            keys.append({normalKey(path.mid(kRoot.size())), {}});
            current = keys.size() - 1;
            continue;
        }
        qsizetype pos = 0;
        const auto name = unquote(line, pos);
        // Blank lines and ";" comments leave here too, as they do not begin with a quote. So do
        // values that come before the first accepted key line.
        if (current < 0 || !name || pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        const auto value = unquote(line, pos);
        if (value)
            keys[current].values.append({*name, *value});
    }
    return keys;
}

bool RegistryStore::save(const QList<Key>& keys, QString* why) const
{
    if (file_.isEmpty() || !QDir().mkpath(QFileInfo(file_).absolutePath())) {
        if (why)
            *why = QStringLiteral("Cannot create the folder of \"%1\"").arg(file_);
        return false;
    }
    QString text = "; Per-user registry of Zintrasoft programs\n";
    for (const Key& key : keys) {
        text += "\n[" + kRoot + key.path + "]\n";
        for (const auto& [name, value] : key.values)
            text += quote(name) + '=' + quote(value) + '\n';
    }
    // A store kept elsewhere through a link (as dotfile managers do) is
    // written where the link leads, and the link stays.
    const QFileInfo info(file_);
    // exists() follows the link, so a link to nowhere fails the test and file_ itself is written.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : file_;
    return writeWholeFile(target, text.toUtf8(), why);
}

bool RegistryStore::keyExists(const QString& key) const
{
    const QString k = normalKey(key);
    for (const Key& each : load())
        if (sameKey(each.path, k))
            return true;
    return false;
}

QList<QPair<QString, QString>> RegistryStore::values(const QString& key) const
{
    const QString k = normalKey(key);
    for (const Key& each : load())
        if (sameKey(each.path, k))
            return each.values;
    return {};
}

std::optional<QString> RegistryStore::readString(const QString& key, const QString& name) const
{
    // A missing key yields an empty list, so it ends the same way as a missing name.
    for (const auto& [n, v] : values(key))
        if (sameKey(n, name))
            return v;
    if (sameKey(normalKey(key), kShellFolders) && sameKey(name, "Desktop")) {
        const QString desktop = desktopFolder();
        if (!desktop.isEmpty())
            return desktop;
    }
    return std::nullopt;
}

void RegistryStore::writeString(const QString& key, const QString& name, const QString& value)
{
    writeStrings(key, {{name, value}});
}

void RegistryStore::writeStrings(const QString& key, const QList<QPair<QString, QString>>& values)
{
    const QString k = normalKey(key);
    QList<Key> keys = load();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const Key& each) { return sameKey(each.path, k); });
    if (it == keys.end())
        it = keys.insert(keys.end(), Key{k, {}});
    for (const QPair<QString, QString>& entry : values) {
        const QString& name = entry.first;
        // The search includes values appended earlier in this loop, so with {a, 1} and {a, 2} in
        // one call the second wins. A replaced value keeps its place in the order.
        auto v = std::find_if(it->values.begin(), it->values.end(),
                              [&](const auto& p) { return sameKey(p.first, name); });
        if (v == it->values.end())
            it->values.append(entry);
        else
            v->second = entry.second;
    }
    QString why;
    // An empty list writes nothing and so creates no key either. The same test guarantees that
    // values.first() exists for the message.
    if (!values.isEmpty() && !save(keys, &why))
        throw RegistryError(
            QStringLiteral("Failed to set data for '%1'\r%2").arg(values.first().first, why).toStdString());
}

bool RegistryStore::deleteKey(const QString& key)
{
    const QString k = normalKey(key);
    QList<Key> keys = load();
    const auto removed = keys.removeIf([&](const Key& each) { return sameKey(each.path, k) || isSubKey(each.path, k); });
    // When nothing matched, the file is not rewritten and the call succeeds.
    return removed == 0 || save(keys);
}

} // namespace fw::shell
