#pragma once
#include <QDBusConnection>
#include <QString>

// Hands addresses and files to the desktop's default handlers. None of these
// builds a command line: paths and addresses travel as URLs or D-Bus
// arguments, so their text cannot change what runs.
namespace fw::shell {

// Opens a web address (or any URL) in the default handler.
bool openUrl(const QString& url);

// Starts a new e-mail to `address` in the default mail program.
bool openMail(const QString& address);

// Opens a local file with its default application.
bool openFile(const QString& path);

// Shows `path` selected in the file manager (the freedesktop FileManager1
// ShowItems call on `bus`); where no file manager answers, opens its folder.
bool showFileInFolder(const QString& path, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace fw::shell
