/*
 * Turns web addresses, mail addresses and local paths into URLs and passes them to
 * QDesktopServices. Showing a file is the exception: it first asks a file manager over D-Bus and
 * falls back to opening the folder.
 */
#include "platform/shell/DesktopOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace fw::shell {

bool openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool openMail(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(QStringLiteral("MAILTO:") + address));
}

bool openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool showFileInFolder(const QString& path, QDBusConnection bus)
{
    const QFileInfo file(path);
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        // Blocks the caller for at most 5000 ms. An error or a timeout comes back as another
        // message type, so control falls through to the folder below.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

} // namespace fw::shell
