#pragma once

#include <QString>

// Stands in for the conversation with the shell's Program Manager: its one
// command, "[DeleteGroup(name)]", removes the Start Menu group `name`, which
// here is a folder in the applications menu folder, once it is empty.
namespace fw::shell {

class ProgramManager {
public:
    // Opens the conversation with service "ProgMan", topic "progman". False
    // for any other service or topic, or when the programs folder is unknown.
    bool open(const QString& service, const QString& topic);
    // Carries out one command. False when it is not understood, names no
    // single group folder, or the group is missing or not empty.
    bool execute(const QString& command);
    void close();

private:
    QString programsFolder_;
};

} // namespace fw::shell
