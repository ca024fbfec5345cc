/*
 * Exercises a registry-like store that keeps keys and string values in a text file. Values go in
 * through writeString and are read back through the same instance, a second one, or one opened on
 * an explicit path. A store built without a path uses .config/Zintrasoft/registry.reg under HOME,
 * so the fixture must have set HOME first. The last tests put a damaged or linked file in place
 * before the store is built.
 */
#include "platform/shell/RegistryStore.h"
#include "tests/shell/ShellTestHome.h"

using namespace fw::shell;

using Registry = ShellTestHome;

namespace {
const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
}

TEST_F(Registry, KeepsValuesAcrossInstancesInTheirOrder)
{
    // Backslash, quote, bracket, equals sign and line break also shape the file's own lines, so
    // each must come back as part of the value.
    const QString awkward = "C:\\Tools\\\"quoted\" = [x]\nline two";
    {
        RegistryStore store;
        store.writeString(kKey, "DisplayName", "Zintra Framewright Converter");
        store.writeString(kKey, "UninstallString", awkward);
        store.writeString(kKey, "Publisher", "Zintrasoft");
        store.writeString(kKey, "displayname", "Renamed"); // same value, other case
    }
    // The first store is gone by now, so what this one reads has come through the file.
    RegistryStore again;
    // The second write to DisplayName replaces the text but keeps the first spelling of the name
    // and its place at the front.
    const QList<QPair<QString, QString>> expected = {
        {"DisplayName", "Renamed"}, {"UninstallString", awkward}, {"Publisher", "Zintrasoft"}};
    EXPECT_EQ(again.values(kKey.toLower()), expected);
    EXPECT_EQ(again.readString(kKey, "UNINSTALLSTRING"), awkward);
    EXPECT_FALSE(again.readString(kKey, "Missing").has_value());
    EXPECT_TRUE(QFile::exists(home + "/.config/Zintrasoft/registry.reg"));
}

TEST_F(Registry, DeletingAKeyTakesItsSubkeysButNotItsNeighbours)
{
    RegistryStore store;
    store.writeString(kKey, "A", "1");
    store.writeString(kKey + "\\Sub", "B", "2");
    store.writeString(kKey + "Old", "C", "3"); // shares the prefix, is another key
    ASSERT_TRUE(store.deleteKey(kKey));
    EXPECT_FALSE(store.keyExists(kKey));
    EXPECT_FALSE(store.keyExists(kKey + "\\Sub"));
    EXPECT_EQ(store.readString(kKey + "Old", "C"), "3");
    EXPECT_TRUE(store.deleteKey(kKey)); // already gone
}

TEST_F(Registry, AnswersTheDesktopFolderUnderShellFolders)
{
    RegistryStore store;
    const QString key = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    // Nothing was written under this key: the answer follows the home folder, and the key matches
    // despite its odd capitals.
    EXPECT_EQ(store.readString(key, "Desktop"), home + "/Desktop");
    EXPECT_FALSE(store.readString(key, "Personal").has_value());
}

TEST_F(Registry, AFailedWriteNamesTheValue)
{
    // A plain file stands where the store's folder would have to be, so creating that folder
    // fails.
    writeFile(home + "/blocker", "a file, not a folder");
    RegistryStore store(home + "/blocker/registry.reg");
    try {
        store.writeString(kKey, "DisplayName", "x");
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        // The value's name, then what went wrong.
        EXPECT_EQ(e.what(), "Failed to set data for 'DisplayName'\rCannot create the folder of \"" + home.toStdString()
                                + "/blocker/registry.reg\"");
    }
}

TEST_F(Registry, ReadsWhatItCanOfADamagedStore)
{
    const QString file = home + "/.config/Zintrasoft/registry.reg";
    // A line before any key, one with misplaced quotes and one without a name are skipped around
    // the good value. A bare "K" means the key under HKEY_CURRENT_USER, so "other" from
    // HKEY_LOCAL_MACHINE must not appear.
    writeFile(file, "garbage line\n[HKEY_CURRENT_USER\\K]\n\"good\"=\"1\"\n\"broken=\"2\n=\"3\"\n"
                    "[HKEY_LOCAL_MACHINE\\K]\n\"other\"=\"4\"\n");
    RegistryStore store;
    const QList<QPair<QString, QString>> expected = {{"good", "1"}};
    EXPECT_EQ(store.values("K"), expected);
    store.writeString("K", "new", "5");
    EXPECT_EQ(store.readString("K", "good"), "1");
    // The write leaves no second file, such as a temporary one, beside the store.
    EXPECT_EQ(QDir(home + "/.config/Zintrasoft").entryList(QDir::Files), QStringList{"registry.reg"});
}

TEST_F(Registry, AStoreKeptElsewhereThroughALinkIsWrittenThereAndTheLinkStays)
{
    const QString kept = home + "/dotfiles/registry.reg";
    writeFile(kept, "[HKEY_CURRENT_USER\\Other]\n\"Keep\"=\"me\"\n");
    QDir().mkpath(home + "/.config/Zintrasoft");
    ASSERT_TRUE(QFile::link(kept, home + "/.config/Zintrasoft/registry.reg"));
    // Replacing the link itself with a new file would leave the kept file without "new"; opening
    // that file by its own path below shows the write went through the link.
    RegistryStore().writeString("K", "new", "5");
    EXPECT_TRUE(QFileInfo(home + "/.config/Zintrasoft/registry.reg").isSymLink());
    RegistryStore store(kept);
    EXPECT_EQ(store.readString("Other", "Keep"), "me");
    EXPECT_EQ(store.readString("K", "new"), "5");
}
