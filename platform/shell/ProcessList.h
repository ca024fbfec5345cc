#pragma once

#include <QStringList>

namespace fw::shell {

// The program file of every running process this user may look at, as the
// kernel names it (symbolic links resolved). A process whose program file
// cannot be read (another user's) is left out: its name alone says nothing
// about which program it runs.
QStringList runningProgramFiles();

} // namespace fw::shell
