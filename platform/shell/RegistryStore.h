#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

// The per-user registry (HKEY_CURRENT_USER): keys of string values kept in one
// human-readable file in the user's config folder. Every change rereads the
// file and replaces it atomically, so two programs never leave it half written.
// Key paths use backslashes and, like the registry, ignore letter case.
namespace fw::shell {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegistryStore {
public:
    // The store of the current user: configFolder()/Zintrasoft/registry.reg.
    static QString defaultFile();

    explicit RegistryStore(QString file = defaultFile());

    bool keyExists(const QString& key) const;
    // The value, or nothing when key or value is missing. "Desktop" under
    // ...\Explorer\Shell Folders answers the desktop folder unless it is stored.
    std::optional<QString> readString(const QString& key, const QString& name) const;
    // Creates the key when missing. Throws RegistryError
    // "Failed to set data for '<name>'", followed by the cause on a line of
    // its own, when the store cannot be written; the store is then unchanged.
    void writeString(const QString& key, const QString& name, const QString& value);
    // The same for several values of one key, written together or not at all
    // (the error names the first value).
    void writeStrings(const QString& key, const QList<QPair<QString, QString>>& values);
    // Removes the key, its values and its subkeys. False when the store
    // cannot be written; a missing key counts as removed.
    bool deleteKey(const QString& key);

    // The values of a key in the order they were first written.
    QList<QPair<QString, QString>> values(const QString& key) const;

private:
    struct Key {
        QString path;
        QList<QPair<QString, QString>> values;
    };
    QList<Key> load() const;
    bool save(const QList<Key>& keys, QString* why = nullptr) const;

    QString file_;
};

} // namespace fw::shell
