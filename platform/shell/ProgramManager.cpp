#include "platform/shell/ProgramManager.h"

#include "platform/shell/UserFolders.h"

#include <QDir>
#include <QRegularExpression>

namespace fw::shell {

bool ProgramManager::open(const QString& service, const QString& topic)
{
    programsFolder_.clear();
    if (service.compare("ProgMan", Qt::CaseInsensitive) != 0 || topic.compare("progman", Qt::CaseInsensitive) != 0)
        return false;
    programsFolder_ = programsFolder();
    return !programsFolder_.isEmpty();
}

bool ProgramManager::execute(const QString& command)
{
    static const QRegularExpression deleteGroup(QStringLiteral(R"(^\[DeleteGroup\(([^()\[\]]*)\)\]$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto match = deleteGroup.match(command.trimmed());
    if (programsFolder_.isEmpty() || !match.hasMatch())
        return false;
    // The name must stay one folder inside the programs folder.
    const QString group = match.captured(1).trimmed();
    if (group.isEmpty() || group == "." || group == ".." || group.contains('/'))
        return false;
    // Only an empty group goes: an entry the user put into it stays, and so
    // does the folder holding it.
    return QDir(programsFolder_).rmdir(group);
}

void ProgramManager::close() { programsFolder_.clear(); }

} // namespace fw::shell
