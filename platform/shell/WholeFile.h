#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

// The desktop services' way to write a file: the bytes go through
// imaging::AtomicFile, every write and the final flush checked, so a full disk
// or a file-size limit leaves the old file whole and is told, never a file of
// 0 bytes reported as saved (QSaveFile::commit() cannot be trusted for that).
namespace fw::shell {

// Replaces `path` with `bytes`, then gives it `permissions` when any are
// named. False with `why` ("Cannot write "<path>": No space left on device")
// when the file could not be written whole.
bool writeWholeFile(const QString& path, QByteArrayView bytes, QString* why = nullptr,
                    QFileDevice::Permissions permissions = {});

// The whole content of `path` as the next file's content, through writeWholeFile.
bool copyWholeFile(const QString& from, const QString& to, QString* why = nullptr,
                   QFileDevice::Permissions permissions = {});

} // namespace fw::shell
