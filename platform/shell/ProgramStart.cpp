/*
 * Launches a program with no arguments; a bare program name makes the current directory the
 * default working folder.
 */
#include "platform/shell/ProgramStart.h"

#include <QFileInfo>
#include <QProcess>

namespace fw::shell {

bool startDetached(const QString& program, const QString& workingFolder)
{
    const QString folder = workingFolder.isEmpty() ? QFileInfo(program).absolutePath() : workingFolder;
    return QProcess::startDetached(program, {}, folder);
}

} // namespace fw::shell
