/*
 * Checks how the documents, desktop, programs and temporary folders are worked out from HOME, the
 * XDG variables and the user-dirs.dirs file. A table of settings is run in one home folder, with
 * the environment and the file put back before each row. The other test takes HOME away and
 * expects empty answers.
 */
#include "platform/shell/UserFolders.h"
#include "tests/shell/ShellTestHome.h"

using namespace fw::shell;

using UserFolders = ShellTestHome;

TEST_F(UserFolders, FollowTheFreedesktopRules)
{
    struct Case {
        const char* what;
        QByteArray userDirs;       // content of user-dirs.dirs, empty for none
        const char* configHome;    // XDG_CONFIG_HOME relative to home, or nullptr
        const char* dataHome;      // XDG_DATA_HOME as given, or nullptr
        QString documents, desktop, programs; // expected, relative to home
    };
    const Case cases[] = {
        {"defaults", "", nullptr, nullptr, "Documents", "Desktop", ".local/share/applications"},
        {"user dirs under $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", nullptr,
         nullptr, "Papers", "Bureau", ".local/share/applications"},
        {"absolute user dir", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", nullptr, nullptr, "Documents", "/srv/desk",
         ".local/share/applications"},
        {"relative user dir ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", nullptr, nullptr, "Documents", "Desktop",
         ".local/share/applications"},
        {"user dirs in XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n", "cfg", nullptr, "Elsewhere",
         "Desktop", ".local/share/applications"},
        {"XDG_DATA_HOME", "", nullptr, "/data/home", "Documents", "Desktop", "/data/home/applications"},
        {"relative XDG_DATA_HOME ignored", "", nullptr, "data", "Documents", "Desktop", ".local/share/applications"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run again for each row to clear the XDG variables the previous one set. The home folder
        // itself stays the same, so files written by earlier rows are still there.
        SetUp();
        const QString config = c.configHome ? home + '/' + c.configHome : home + "/.config";
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        if (c.dataHome)
            qputenv("XDG_DATA_HOME", c.dataHome);
        // Without this, the "XDG_DATA_HOME" row, which has no file of its own, would still find
        // the one the "relative user dir ignored" row left in .config.
        QFile::remove(config + "/user-dirs.dirs");
        if (!c.userDirs.isEmpty())
            writeFile(config + "/user-dirs.dirs", c.userDirs);
        // An absolute expectation such as "/srv/desk" stands as it is; "Papers" becomes home +
        // "/Papers".
        auto expect = [&](const QString& rel) { return rel.startsWith('/') ? rel : home + '/' + rel; };
        EXPECT_EQ(documentsFolder(), expect(c.documents));
        EXPECT_EQ(desktopFolder(), expect(c.desktop));
        EXPECT_EQ(programsFolder(), expect(c.programs));
    }
}

TEST_F(UserFolders, UnknownWithoutAHome)
{
    qunsetenv("HOME");
    EXPECT_TRUE(documentsFolder().isEmpty());
    EXPECT_TRUE(desktopFolder().isEmpty());
    EXPECT_TRUE(programsFolder().isEmpty());
    // The temporary folder does not depend on HOME, and TMPDIR is returned as given. The next
    // SetUp sets HOME and clears TMPDIR again.
    qputenv("TMPDIR", "/var/tmp/x");
    EXPECT_EQ(tempFolder(), "/var/tmp/x");
}
