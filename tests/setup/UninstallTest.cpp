#include "platform/shell/RegistryStore.h"
#include "tests/setup/SetupTestHome.h"
#include "uninstall/UninstallForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using fw::install::TUninstallForm;

namespace {
const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
const QString kGoodbye = "Tip\tZintra Framewright was successfully removed from your computer.";
const QString kListError = "Zintra Framewright Uninstall\tUninstall error!";
} // namespace

// The second stage, run in this process under the temporary copy's name.
class UninstallStageTwo : public SetupTestHome {
protected:
    void SetUp() override
    {
        SetupTestHome::SetUp();
        app = home + "/app/";
        group = home + "/.local/share/applications/Zintra Framewright Converter/";
        copyFolder = home + "/tmp/copy/";
        for (const char* name : {"Framewright", "purge0000", "LibAV/libavutil.so.57", "notes.txt"})
            writeFile(app + name, "x");
        writeFile(group + "Framewright.desktop", "[Desktop Entry]\n");
        fw::shell::RegistryStore().writeString(kKey, "DisplayName", "Zintra Framewright Converter");
    }

    void writeList(const QStringList& lines)
    {
        writeFile(copyFolder + "Uninstall.txt", QFile::encodeName(lines.join("\r\n") + "\r\n"));
    }

    // Runs the stage to its end; returns the progress reached.
    int run()
    {
        TUninstallForm form(copyFolder + "ZintraUtemp");
        if (form.ended())
            return -1;
        form.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 30000));
        return form.ProgressBar1->value();
    }

    bool nothingRemoved() const
    {
        return QFileInfo::exists(app + "Framewright") && QFileInfo::exists(group + "Framewright.desktop")
               && fw::shell::RegistryStore().keyExists(kKey);
    }

    QString app, group, copyFolder;
};

TEST_F(UninstallStageTwo, RefusesAListItDoesNotRecognise)
{
    const struct {
        const char* what;
        std::optional<QByteArray> list;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"letter case", QByteArray("zintra pixmill uninstall\r\n")},
        {"trailing space", QByteArray("Zintra Pixmill Uninstall \r\n")},
        {"another header", QByteArray("Some Other Uninstall\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(messageLog);
        QFile::remove(copyFolder + "Uninstall.txt");
        if (c.list)
            writeFile(copyFolder + "Uninstall.txt", *c.list + QFile::encodeName(app + "Framewright\r\n"));
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(messages(), QStringList{kListError});
        EXPECT_TRUE(nothingRemoved());
    }
}

TEST_F(UninstallStageTwo, OnlyTheHeaderRemovesGroupAndRegistration)
{
    writeList({"Zintra Pixmill Uninstall"});
    run();
    EXPECT_EQ(messages(), QStringList{kGoodbye});
    EXPECT_FALSE(QFileInfo::exists(group));
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    EXPECT_EQ(filesBelow(app), (QStringList{"Framewright", "LibAV/libavutil.so.57", "notes.txt", "purge0000"}));
}

TEST_F(UninstallStageTwo, DeletesExactlyTheListedFiles)
{
    fw::shell::RegistryStore().writeString("SOFTWARE\\Other", "Keep", "me");
    writeList({"Zintra Pixmill Uninstall", app + "Framewright", app + "missing already", app + "LibAV",
               group + "Framewright.desktop", app + "LibAV/libavutil.so.57", app + "purge0000",
               app + "Uninstall.txt"});
    writeFile(app + "Uninstall.txt", "the installed copy of the list");
    EXPECT_EQ(run(), 7);
    EXPECT_EQ(messages(), QStringList{kGoodbye});
    // Folders and unlisted files stay.
    EXPECT_EQ(filesBelow(app), QStringList{"notes.txt"});
    EXPECT_TRUE(QFileInfo(app + "LibAV").isDir());
    EXPECT_FALSE(QFileInfo::exists(group));
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    EXPECT_EQ(fw::shell::RegistryStore().readString("SOFTWARE\\Other", "Keep"), "me");
}

TEST_F(UninstallStageTwo, WithoutAProgramsFolderNothingIsRemoved)
{
    writeList({"Zintra Pixmill Uninstall", app + "Framewright"});
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qunsetenv("HOME");
    run();
    qputenv("HOME", QFile::encodeName(home));
    EXPECT_EQ(messages(), QStringList{"Zintra Framewright Uninstall\tCan not delete program item,Uninstall not be complete."});
    EXPECT_TRUE(nothingRemoved());
}
