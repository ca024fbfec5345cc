/*
 * Sends bracketed group commands to the program manager and checks which folders under the user's
 * applications folder they remove. A manager must be opened before it executes anything, and a
 * command that is refused must leave the files as they were.
 */
#include "platform/shell/ProgramManager.h"
#include "tests/shell/ShellTestHome.h"

using namespace fw::shell;

using ProgramManagerGroups = ShellTestHome;

TEST_F(ProgramManagerGroups, DeleteGroupRemovesOnlyThatGroupFolderOnceEmpty)
{
    const QString apps = home + "/.local/share/applications";
    writeFile(apps + "/Zintra Framewright Converter/mine.desktop", "x");
    // This name begins with the deleted group's name, so matching by prefix would be caught.
    writeFile(apps + "/Zintra Framewright Converter Extra/keep.desktop", "x");
    writeFile(apps + "/keep.desktop", "x");
    ProgramManager pm;
    ASSERT_TRUE(pm.open("ProgMan", "progman"));
    // A user's own entry keeps the group.
    EXPECT_FALSE(pm.execute("[DeleteGroup(Zintra Framewright Converter)]"));
    EXPECT_TRUE(QFile::exists(apps + "/Zintra Framewright Converter/mine.desktop"));
    QFile::remove(apps + "/Zintra Framewright Converter/mine.desktop");
    EXPECT_TRUE(pm.execute("[DeleteGroup(Zintra Framewright Converter)]"));
    EXPECT_FALSE(QDir(apps + "/Zintra Framewright Converter").exists());
    EXPECT_TRUE(QFile::exists(apps + "/Zintra Framewright Converter Extra/keep.desktop"));
    EXPECT_TRUE(QFile::exists(apps + "/keep.desktop"));
    // Deleting a group that no longer exists reports failure, unlike removing a pinned file twice.
    EXPECT_FALSE(pm.execute("[DeleteGroup(Zintra Framewright Converter)]")); // already gone
}

TEST_F(ProgramManagerGroups, RefusesCommandsThatLeaveTheProgramsFolder)
{
    const QString apps = home + "/.local/share/applications";
    writeFile(apps + "/g/x.desktop", "x");
    writeFile(home + "/precious/file", "x");
    ProgramManager pm;
    ASSERT_TRUE(pm.open("ProgMan", "progman"));
    // Three steps up from .local/share/applications is the home folder, so the second command aims
    // at home/precious. The last two are an unsupported command and one without its brackets.
    for (const char* command : {"[DeleteGroup(..)]", "[DeleteGroup(../../../precious)]", "[DeleteGroup()]",
                                "[DeleteGroup(.)]", "[CreateGroup(g)]", "DeleteGroup(g)"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(pm.execute(command));
    }
    EXPECT_TRUE(QFile::exists(home + "/precious/file"));
    EXPECT_TRUE(QFile::exists(apps + "/g/x.desktop"));
}

TEST_F(ProgramManagerGroups, CannotOpenWithoutAProgramsFolderOrUnderAnotherName)
{
    ProgramManager pm;
    EXPECT_FALSE(pm.open("Shell", "progman"));
    // After a failed open, commands are refused.
    EXPECT_FALSE(pm.execute("[DeleteGroup(g)]"));
    // Without HOME the programs folder cannot be located, so even the right names fail to open.
    qunsetenv("HOME");
    EXPECT_FALSE(pm.open("ProgMan", "progman"));
}
