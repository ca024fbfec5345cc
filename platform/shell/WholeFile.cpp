/*
 * Turns exceptions from the byte writer into a false result with a message, and builds copying on
 * the same write. A null why is allowed, and it is filled in only on failure.
 */
#include "platform/shell/WholeFile.h"

#include "platform/imaging/AtomicFile.h"

#include <QFile>

#include <stdexcept>

namespace fw::shell {

bool writeWholeFile(const QString& path, QByteArrayView bytes, QString* why, QFileDevice::Permissions permissions)
{
    const std::string name = QFile::encodeName(path).toStdString();
    try {
        imaging::writeFileBytes(name, {reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size())});
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromLocal8Bit(e.what());
        return false;
    }
    // Runs once the content is in place, so a failure here returns false with the new bytes
    // already at path.
    if (permissions && !QFile::setPermissions(path, permissions)) {
        if (why)
            *why = QString("Cannot set the permissions of \"%1\"").arg(path);
        return false;
    }
    return true;
}

bool copyWholeFile(const QString& from, const QString& to, QString* why, QFileDevice::Permissions permissions)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QString("Cannot read \"%1\": %2").arg(from, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got even when reading breaks off, so error() is checked before the
    // destination is touched.
    if (in.error() != QFileDevice::NoError) {
        if (why)
            *why = QString("Cannot read \"%1\": %2").arg(from, in.errorString());
        return false;
    }
    return writeWholeFile(to, bytes, why, permissions);
}

} // namespace fw::shell
