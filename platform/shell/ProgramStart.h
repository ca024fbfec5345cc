#pragma once

#include <QString>

namespace fw::shell {

// Starts a program on its own, not waiting for it and not ending with us.
// The working folder is the program's own folder unless one is given.
bool startDetached(const QString& program, const QString& workingFolder = {});

} // namespace fw::shell
