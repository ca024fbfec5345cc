#pragma once

#include <QStringList>

namespace fw::shell {

// The executable file name (without folder) of every running process that can
// be seen in /proc: the name of its program file where that can be read, its
// command name otherwise.
QStringList runningExecutableNames();

} // namespace fw::shell
