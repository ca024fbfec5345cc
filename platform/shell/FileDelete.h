#pragma once

#include <QString>

namespace fw::shell {

// Deletes one file (or link) for good: no trash, no undo. Folders are left alone.
bool deleteForGood(const QString& path);

} // namespace fw::shell
