#include "platform/shell/RegistryStore.h"
#include "tests/setup/SetupTestHome.h"
#include "tests/shell/DesktopFileValidate.h"
#include "tests/setup/WizardDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>

using fw::install::kPayloadTargets;
using fw::install::TSetupForm;
using wizard::click;

namespace {

const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";

QStringList listLines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines << QString::fromUtf8(line);
    return lines;
}

} // namespace

class InstallStep : public SetupTestHome {
protected:
    void SetUp() override
    {
        SetupTestHome::SetUp();
        documents = home + "/Documents";
        apps = home + "/.local/share/applications/Zintra Framewright Converter/";
        desktopLink = home + "/Desktop/Zintra Framewright Converter.desktop";
    }

    std::unique_ptr<TSetupForm> install(const QString& folder, bool icon, bool admin = true)
    {
        auto form = std::make_unique<TSetupForm>(&wizard::fakePayload);
        form->setAdminTest([admin] { return admin; });
        form->show();
        wizard::walkToReady(*form, folder, icon);
        click(form->Install4);
        return form;
    }

    // What a complete installation into `dir` (ending with '/') lists.
    QStringList expectedList(const QString& dir, bool icon) const
    {
        QStringList lines{"Zintra Pixmill Uninstall"};
        for (const auto& target : kPayloadTargets)
            lines << dir + target.path;
        if (icon)
            lines << desktopLink;
        for (const char* name : {"Framewright", "Zintra Framewright Converter Help", "Uninstall",
                                 "Zintra Framewright Converter on the Web"})
            lines << apps + name + ".desktop";
        lines << dir + "Uninstall.txt";
        return lines;
    }

    void expectPayloadIn(const QString& dir)
    {
        for (int n = 1; n <= 12; ++n) {
            const QString path = dir + kPayloadTargets[n - 1].path;
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(readFile(path), wizard::fakePayload(n)->toByteArray());
            EXPECT_EQ(QFileInfo(path).isExecutable(), kPayloadTargets[n - 1].executable);
        }
    }

    QString documents, apps, desktopLink;
};

TEST_F(InstallStep, FreshInstallPlacesListsAndRegistersEverything)
{
    for (bool icon : {false, true}) {
        SCOPED_TRACE(icon);
        const QString dir = home + (icon ? "/with icon/" : "/without icon/");
        auto form = install(dir.chopped(1), icon); // the step adds the slash itself
        EXPECT_EQ(form->currentPage(), form->Panel6);
        EXPECT_EQ(form->InstallDir, dir);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_EQ(form->ProgressBar1->maximum(), 12);
        EXPECT_EQ(form->ProgressBar1->value(), 12);
        expectPayloadIn(dir);
        EXPECT_TRUE(QFileInfo(dir + "LibAV").isDir());

        QByteArray list = readFile(dir + "Uninstall.txt");
        EXPECT_TRUE(list.endsWith("\r\n"));
        EXPECT_EQ(list.count("\r\n"), list.count('\n')); // every line ends CR LF
        QStringList lines = listLines(list.replace("\r\n", "\n"));
        lines.removeLast(); // after the final line end
        EXPECT_EQ(lines.size(), icon ? 19 : 18);
        EXPECT_EQ(lines, expectedList(dir, icon));
        for (const QString& line : lines.mid(1))
            EXPECT_TRUE(QFileInfo::exists(line)) << line.toStdString();
        EXPECT_EQ(QFileInfo::exists(desktopLink), icon);
        for (const QString& link : lines.filter(".desktop"))
            EXPECT_EQ(desktopFileErrors(link), QString()) << link.toStdString();

        const QList<QPair<QString, QString>> values = {
            {"DisplayName", "Zintra Framewright Converter"},
            {"UninstallString", '"' + dir + "purge0000\""},
            {"DisplayIcon", dir + "Framewright"},
            {"InstallLocation", dir},
            {"Publisher", "Zintrasoft"},
            {"URLInfoAbout", "https://framewright.example.org/"},
            {"HelpLink", "https://framewright.example.org/"},
            {"URLUpdateInfo", "https://framewright.example.org/"},
        };
        EXPECT_EQ(fw::shell::RegistryStore().values(kKey), values);
        QFile::remove(desktopLink);
    }
}

TEST_F(InstallStep, ShortcutsOpenWhatWasInstalled)
{
    const QString dir = home + "/app/";
    install(dir, true);
    const QString program = QString::fromUtf8(readFile(apps + "Framewright.desktop"));
    // The program is handed the video the user opens with it.
    EXPECT_TRUE(program.contains("Exec=\"" + dir + "Framewright\" %f\n")) << program.toStdString();
    EXPECT_TRUE(program.contains("MimeType=video/x-msvideo;") && program.contains("video/mp4;"));
    EXPECT_TRUE(program.contains("Path=" + dir + "\n"));
    const QString help = QString::fromUtf8(readFile(apps + "Zintra Framewright Converter Help.desktop"));
    EXPECT_TRUE(help.contains("Exec=xdg-open \"" + dir + "Framewright HELP.CHM\"\n")) << help.toStdString();
    const QString uninstall = QString::fromUtf8(readFile(apps + "Uninstall.desktop"));
    EXPECT_TRUE(uninstall.contains("Exec=\"" + dir + "purge0000\"\n")) << uninstall.toStdString();
    const QString web = QString::fromUtf8(readFile(apps + "Zintra Framewright Converter on the Web.desktop"));
    EXPECT_TRUE(web.contains("Type=Link\nURL=https://framewright.example.org/\n")) << web.toStdString();
    EXPECT_EQ(readFile(desktopLink), readFile(apps + "Framewright.desktop")
                                         .replace("Name=Framewright", "Name=Zintra Framewright Converter"));
}

TEST_F(InstallStep, InstallingAgainReplacesFilesAndShortcuts)
{
    const QString dir = home + "/again/";
    writeFile(dir + "Setup.ini", "[Setup]\nOutputDir=/old\n");
    writeFile(desktopLink, "stale");
    writeFile(home + "/Desktop/Zintra Framewright Converter", "stale too");
    install(dir, true);
    auto second = install(dir, true);
    EXPECT_EQ(second->currentPage(), second->Panel6);
    expectPayloadIn(dir);
    EXPECT_TRUE(readFile(desktopLink).startsWith("[Desktop Entry]"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Zintra Framewright Converter"));
    EXPECT_EQ(fw::shell::RegistryStore().values(kKey).size(), 8);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(InstallStep, AnUnusableFolderSendsTheUserBackToTheDestination)
{
    writeFile(home + "/plain file", "x");
    const QString message = "Setup-Zintra Framewright\tCreate folder failed ! |Please check your system privileges,"
                            "if you don't convinced that,you can setup to recommended directory.";
    const struct {
        const char* what;
        QString folder;
        bool admin;
        QString field; // the destination field afterwards
    } cases[] = {
        {"administrator", home + "/plain file/app", true, home + "/plain file/app"},
        {"user", home + "/plain file/app", false, home + "/Documents/Zintra Framewright Converter"},
        {"empty", "", false, home + "/Documents/Zintra Framewright Converter"},
        {"relative", "relative/app", true, "relative/app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(messageLog);
        auto form = install(c.folder, true, c.admin);
        EXPECT_EQ(messages(), QStringList{message});
        EXPECT_EQ(form->currentPage(), form->Panel2);
        EXPECT_FALSE(form->Panel4->isVisible());
        EXPECT_EQ(form->Edit1->text(), c.field);
        EXPECT_EQ(filesBelow(home), (QStringList{"messages.log", "plain file"}));
    }
}

TEST_F(InstallStep, AnAdministratorFallsBackToTheDocumentsQuietly)
{
    const QString first = home + "/locked/";
    QDir().mkpath(first + "purge0000"); // entry 3 cannot be written over a folder
    auto form = install(first, false, true);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(form->currentPage(), form->Panel6);
    const QString fallback = documents + "/Zintrasoft/";
    EXPECT_EQ(form->InstallDir, fallback);
    EXPECT_EQ(form->Edit1->text(), documents + "/Zintrasoft");
    expectPayloadIn(fallback);
    EXPECT_EQ(listLines(readFile(fallback + "Uninstall.txt").replace("\r\n", "\n")).mid(0, 18),
              expectedList(fallback, false));
    // What was written before the failure stays where it was.
    EXPECT_EQ(filesBelow(first), (QStringList{"Framewright", "Framewright HELP.CHM"}));
}

TEST_F(InstallStep, AUserIsToldAndOfferedTheDocuments)
{
    const QString first = home + "/locked/";
    QDir().mkpath(first + "Setup.ini");
    auto form = install(first, false, false);
    EXPECT_EQ(messages(), QStringList{
        "Setup-Zintra Framewright\tAn installation error has occurred. This may be caused by|corrupted/damaged setup "
        "file, or insufficient privileges.|Software will auto choosing another installation directory|to continue.||"
        "If you still would like to install to original folder,|please ensure you run the installer with "
        "administrator|privileges (right click and select Run as administrator)."});
    EXPECT_EQ(form->currentPage(), form->Panel2);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(form->Edit1->text(), documents + "/Zintrasoft");
    EXPECT_FALSE(QFileInfo::exists(first + "Uninstall.txt"));
    EXPECT_FALSE(QFileInfo::exists(documents + "/Zintrasoft"));
    // The user goes on from there with Next.
    click(form->Next2);
    click(form->Next3);
    click(form->Install4);
    EXPECT_EQ(form->currentPage(), form->Panel6);
    expectPayloadIn(documents + "/Zintrasoft/");
}

TEST_F(InstallStep, AFailingFallbackIsReportedOnceInsteadOfRetried)
{
    QDir().mkpath(home + "/locked/Framewright");
    QDir().mkpath(documents + "/Zintrasoft/Framewright");
    auto form = install(home + "/locked", false, true);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("An installation error has occurred."));
    EXPECT_EQ(form->currentPage(), form->Panel2);
    EXPECT_EQ(form->Edit1->text(), documents + "/Zintrasoft");
}

TEST_F(InstallStep, WithoutAStartMenuFolderTheInstallationGoesOn)
{
    writeFile(home + "/not a folder", "x");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/not a folder/share"));
    const QString dir = home + "/app/";
    auto form = install(dir, true);
    EXPECT_EQ(messages(), QStringList{"Setup-Zintra Framewright\tError! Can not create Start Menu Folder!"});
    EXPECT_EQ(form->currentPage(), form->Panel6);
    QStringList expected = expectedList(dir, true);
    expected.erase(expected.begin() + 14, expected.begin() + 18);
    QStringList lines = listLines(readFile(dir + "Uninstall.txt").replace("\r\n", "\n"));
    lines.removeLast();
    EXPECT_EQ(lines, expected);
}

TEST_F(InstallStep, AFailedGroupShortcutListsNoneOfThem)
{
    QDir().mkpath(apps + "Uninstall.desktop/blocked"); // the second shortcut made
    const QString dir = home + "/app/";
    auto form = install(dir, false);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(form->currentPage(), form->Panel6);
    EXPECT_FALSE(readFile(dir + "Uninstall.txt").contains(".desktop"));
    EXPECT_TRUE(QFileInfo::exists(apps + "Zintra Framewright Converter on the Web.desktop")); // made first, stays
    EXPECT_FALSE(QFileInfo::exists(apps + "Framewright.desktop"));
}

TEST_F(InstallStep, ADesktopShortcutThatCannotTakeItsNameIsListedAnyway)
{
    QDir().mkpath(desktopLink + "/occupied");
    const QString dir = home + "/app/";
    auto form = install(dir, true);
    EXPECT_EQ(form->currentPage(), form->Panel6);
    EXPECT_TRUE(readFile(dir + "Uninstall.txt").contains(QFile::encodeName(desktopLink) + "\r\n"));
}

TEST_F(InstallStep, LateFailuresStopBeforeTheFinishPage)
{
    writeFile(home + "/not a folder", "x");
    const struct {
        const char* what;
        std::function<void(const QString& dir)> arrange;
        QString message;
        bool listSaved;
    } cases[] = {
        {"registration cannot be written",
         [&](const QString&) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/not a folder/config")); },
         "Setup-Zintra Framewright\tFailed to set data for 'DisplayName'", true},
        {"LibAV cannot be made", [&](const QString& dir) { writeFile(dir + "LibAV", "in the way"); },
         "Setup-Zintra Framewright\tFile exists", false},
        {"list cannot be saved", [&](const QString& dir) { QDir().mkpath(dir + "Uninstall.txt"); }, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qunsetenv("XDG_CONFIG_HOME");
        QFile::remove(messageLog);
        const QString dir = home + "/" + c.what + "/";
        c.arrange(dir);
        auto form = install(dir, false);
        ASSERT_EQ(messages().size(), 1);
        if (!c.message.isEmpty())
            EXPECT_EQ(messages().first(), c.message);
        EXPECT_EQ(form->currentPage(), form->Panel5);
        EXPECT_EQ(QFileInfo(dir + "Uninstall.txt").isFile(), c.listSaved);
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
}

TEST_F(InstallStep, ShortcutFilesMustCarryTheLinkSuffix)
{
    for (const char* name : {"a.lnk", "a", "a.desktop.txt"}) {
        try {
            TSetupForm::CreateShortcut("/bin/true", {}, {}, home + "/" + name);
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "EXT name only is 'LNK'!");
        }
    }
    EXPECT_NO_THROW(TSetupForm::CreateShortcut("/bin/true", {}, {}, home + "/UPPER.DESKTOP"));
}
