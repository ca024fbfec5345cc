// A disk that fills up while the installer writes: every file it could not
// write whole is reported, no file is left empty or cut short, the files that
// were there before stay as they were, and the installation is undone.
#include "platform/shell/RegistryStore.h"
#include "tests/setup/SetupTestHome.h"
#include "tests/setup/WizardDriver.h"
#include "tests/support/SmallDisk.h"

using fw::install::SetupWizard;
using fw::test::runsOnSmallDisk;
using fw::test::smallDiskFolder;

namespace {

const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
const QString kNoSpace = "No space left on device";

} // namespace

class FullDisk : public SetupTestHome {
protected:
    // The test's folder that becomes the small disk in the child run.
    QString diskFolder()
    {
        const QString folder = home + "/disk";
        QDir().mkpath(folder);
        return folder;
    }

    // No file below `folder` is empty: a write either finished or left nothing.
    static void expectNoEmptyFile(const QString& folder)
    {
        for (const QString& file : filesBelow(folder))
            EXPECT_GT(QFileInfo(folder + '/' + file).size(), 0) << file.toStdString();
    }

    void expectRolledBack(const SetupWizard& form, const QString& dir, const QString& cause)
    {
        EXPECT_EQ(form.currentPage(), form.destinationPage);
        ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
        EXPECT_TRUE(messages().first().contains(cause)) << messages().first().toStdString();
        EXPECT_EQ(filesBelow(dir), QStringList{});
        EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Zintra Framewright Converter.desktop"));
        EXPECT_FALSE(QFileInfo::exists(home + "/.local/share/applications/Zintra Framewright Converter"));
    }
};

// The install folder holds the carried files (a page each) and no more.
TEST_F(FullDisk, AnInstallFolderThatFillsUpIsUndoneAndSaysSo)
{
    if (!runsOnSmallDisk(diskFolder(), QString("%1k").arg(4 * fw::install::kPayloadCount)))
        return;
    const QString dir = smallDiskFolder() + "/";
    auto form = wizard::install(dir, true);
    expectRolledBack(*form, dir, "Cannot write \"" + dir + "Uninstall.txt\": " + kNoSpace);
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
}

// The user's configuration and data folders are full: the registration cannot
// be written, and what the store held before, another program's key
// included, stays byte for byte.
TEST_F(FullDisk, AFullHomeKeepsTheRegistryWholeAndUndoesTheInstallation)
{
    if (!runsOnSmallDisk(diskFolder(), "8k"))
        return;
    const QString disk = smallDiskFolder();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk + "/data"));
    fw::shell::RegistryStore().writeString("SOFTWARE\\OtherProduct", "Setting", QString(3000, 'x'));
    const QString store = fw::shell::RegistryStore::defaultFile();
    const QByteArray before = readFile(store);
    ASSERT_FALSE(before.isEmpty());
    // The rest of the disk is taken.
    writeFile(disk + "/filler", QByteArray(4096, 'f'));

    const QString dir = home + "/app/";
    auto form = wizard::install(dir, true);
    expectRolledBack(*form, dir, "Failed to set data for 'DisplayName'|Cannot write \"" + store + "\": " + kNoSpace);
    EXPECT_EQ(readFile(store), before);
    EXPECT_EQ(fw::shell::RegistryStore().readString("SOFTWARE\\OtherProduct", "Setting"), QString(3000, 'x'));
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    expectNoEmptyFile(disk);
}
