/*
 * Runs the uninstaller's second stage on a real installation in a temporary home and checks what
 * goes, what stays and what is said. The fixture installs through the wizard, adds files of the
 * user and keeps the lines of the installed list. A test then writes a list, whole or altered,
 * into the copy folder and runs the window there. The window settles in its constructor whether it
 * refuses and removes files later, so tests that step in between build it themselves instead of
 * calling run(). Results are read from the disk, the registry store and the message log.
 */
#include "platform/shell/RegistryStore.h"
#include "tests/setup/SetupTestHome.h"
#include "tests/setup/WizardDriver.h"
#include "uninstall/UninstallWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using fw::install::UninstallWindow;

namespace {
const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
const QString kGoodbye = "Tip\tZintra Framewright was successfully removed from your computer.";
// The whole message when the list is missing or its first line is not exactly the header. A list
// that passes the header but fails later gets a longer text.
const QString kListError = "Zintra Framewright Uninstall\tUninstall error!";
// Follows kGoodbye in the same message box. The two bars stand for a blank line, and the refused
// paths come after it, one behind each further bar.
const QString kLeftAlone = "||These lines of the uninstall list do not name files of this installation; they were "
                           "left alone:";
} // namespace

// The second stage, run in this process under the temporary copy's name, on
// a real installation of the stand-in payload.
class UninstallStageTwo : public SetupTestHome {
protected:
    void SetUp() override
    {
        // Must come first: it sets `home` and the environment, and the paths below are built from
        // `home`.
        SetupTestHome::SetUp();
        app = home + "/app/";
        group = home + "/.local/share/applications/Zintra Framewright Converter/";
        desktop = home + "/Desktop/";
        copyFolder = home + "/tmp/copy/";
        auto form = wizard::install(app, true);
        ASSERT_EQ(form->currentPage(), form->finishPage);
        installed = QString::fromUtf8(readFile(app + "Uninstall.txt")).split("\r\n", Qt::SkipEmptyParts);
        // One header and 24 paths. The tests skip the header with mid(1) and expect the progress
        // to end at 24.
        ASSERT_EQ(installed.size(), 25);
        writeFile(app + "notes.txt", "the user's");
        writeFile(group + "mine.desktop", "the user's");
        writeFile(desktop + "holiday.jpg", "the user's");
        fw::shell::RegistryStore().writeString("SOFTWARE\\Other", "Keep", "me");
    }

    // Writes the list where the stage looks for it, beside the temporary copy and not in the
    // installation folder. Lines end in CR LF, the last one too, as in the list that Setup wrote.
    void writeList(const QStringList& lines)
    {
        writeFile(copyFolder + "Uninstall.txt", QFile::encodeName(lines.join("\r\n") + "\r\n"));
    }

    // Runs the stage to its end; returns the progress reached, -1 when it refused to start.
    int run()
    {
        // The constructor already reads the list and may refuse, so ended() is asked before the
        // window is shown.
        UninstallWindow form(copyFolder + "ZintraUtemp");
        if (form.ended())
            return -1;
        form.show();
        // Waiting runs the event loop, which the removal timer needs. The window hides itself at
        // the end; after 30 seconds without that the test fails instead of hanging.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 30000));
        return form.progressBar->value();
    }

    // The installation is whole: every listed file, the registration and the user's files.
    void expectNothingRemoved()
    {
        for (const QString& path : installed.mid(1))
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(fw::shell::RegistryStore().keyExists(kKey));
        expectTheUsersFilesKept();
    }

    void expectTheUsersFilesKept()
    {
        for (const QString& path : {app + "notes.txt", group + "mine.desktop", desktop + "holiday.jpg"})
            EXPECT_EQ(readFile(path), "the user's") << path.toStdString();
        EXPECT_EQ(fw::shell::RegistryStore().readString("SOFTWARE\\Other", "Keep"), "me");
    }

    // The member `app` hides the static app() of the base class, so inside this fixture the name
    // means the installation folder, with its closing slash.
    QString app, group, desktop, copyFolder;
    QStringList installed; // the installed list's lines
};

TEST_F(UninstallStageTwo, RemovesWhatTheInstallationPlacedAndNothingOfTheUsers)
{
    writeList(installed);
    EXPECT_EQ(run(), 25 - 1); // every line after the header
    EXPECT_EQ(messages(), QStringList{kGoodbye});
    for (const QString& path : installed.mid(1))
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    expectTheUsersFilesKept();
    // Folders stay, the menu group too while it holds the user's entry.
    EXPECT_TRUE(QFileInfo(app + "LibAV").isDir());
    EXPECT_EQ(QDir(group).entryList(QDir::Files), QStringList{"mine.desktop"});

    // Without the user's entry the group goes.
    QFile::remove(group + "mine.desktop");
    // Installs again into the same folders, since the first run emptied them, and takes the list
    // afresh from this second installation.
    wizard::install(app, true);
    writeList(QString::fromUtf8(readFile(app + "Uninstall.txt")).split("\r\n", Qt::SkipEmptyParts));
    run();
    EXPECT_FALSE(QFileInfo::exists(group));
}

TEST_F(UninstallStageTwo, RefusesAListItDoesNotRecogniseAndRemovesNothing)
{
    const QString damaged = "Zintra Framewright Uninstall\tUninstall error!|The uninstall list is damaged or belongs "
                            "to another installation: it is not the list|Setup wrote for the installation in|"
                            + app + "|Nothing was removed.";
    // Only lines under the installation folder change: app/Framewright becomes
    // elsewhere/Framewright, while the menu and desktop lines stay true. The header is valid, so
    // the refusal must come from the paths.
    QStringList otherFolder = installed;
    for (QString& line : otherFolder)
        line.replace(app, home + "/elsewhere/");
    // In `list`, nullopt means no file at all, and an empty QByteArray a file of zero bytes. The
    // case without program files drops the header and the kPayloadCount lines after it, then puts
    // the header back.
    const struct {
        const char* what;
        std::optional<QByteArray> list;
        QString message;
    } cases[] = {
        {"missing", std::nullopt, kListError},
        {"empty", QByteArray(), kListError},
        {"letter case", "zintra pixmill uninstall\r\n" + QFile::encodeName(app + "Framewright\r\n"), kListError},
        {"trailing space", "Zintra Pixmill Uninstall \r\n" + QFile::encodeName(app + "Framewright\r\n"), kListError},
        {"another header", "Some Other Uninstall\r\n" + QFile::encodeName(app + "Framewright\r\n"), kListError},
        {"only the header", "Zintra Pixmill Uninstall\r\n", damaged},
        {"garbage after the header",
         "Zintra Pixmill Uninstall\r\n" + QByteArray("\x01\xfe garbage\r\n\r\n;;;\r\n").repeated(40), damaged},
        {"program files missing from it",
         QFile::encodeName("Zintra Pixmill Uninstall\r\n" + installed.mid(1 + fw::install::kPayloadCount).join("\r\n") + "\r\n"), damaged},
        {"another folder's list", QFile::encodeName(otherFolder.join("\r\n") + "\r\n"), damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one installation and one log. Without these two removals a case would
        // see the messages of the one before, and "missing" could find an older list.
        QFile::remove(messageLog);
        QFile::remove(copyFolder + "Uninstall.txt");
        if (c.list)
            writeFile(copyFolder + "Uninstall.txt", *c.list);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(messages(), QStringList{c.message});
        expectNothingRemoved();
    }

    // Without a registration nothing tells the installation's files from others.
    QFile::remove(messageLog);
    // From here expectNothingRemoved() cannot be used, because it expects this key to exist; the
    // files are checked by hand below.
    fw::shell::RegistryStore().deleteKey(kKey);
    writeList(installed);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(messages(), QStringList{"Zintra Framewright Uninstall\tUninstall error!|Zintra Framewright Converter is "
                                      "not registered as installed, so its files cannot be told|from others. Nothing "
                                      "was removed."});
    for (const QString& path : installed.mid(1))
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(UninstallStageTwo, HostileLinesRemoveNothingOutsideAndAreNamed)
{
    // No hostile line names libavutil.so.57, but it bears the name of an installed library, so it
    // would show a removal that strayed into this folder.
    const QString victims = home + "/victims/";
    for (const char* name : {"absolute", "dotdot", "through link", "libavutil.so.57"})
        writeFile(victims + name, "precious");
    writeFile(copyFolder + "relative", "precious"); // where a relative line once led
    ASSERT_TRUE(QFile::link(victims, app + "outside"));
    // A user's own entry at the desktop shortcut's name, without the installation's mark.
    writeFile(desktop + "Zintra Framewright Converter (2).desktop", "[Desktop Entry]\nName=mine\n");

    // The second line begins with the installation folder yet leaves it: LibAV/.. is app, the next
    // .. is the home folder, so it ends at victims/dotdot. The fourth has no dots and gets out
    // through the link. The last two lie in the desktop folder, where the installation has files
    // too.
    const QStringList hostile = {
        victims + "absolute",
        app + "LibAV/../../victims/dotdot",
        "relative",
        app + "outside/through link",
        desktop + "holiday.jpg",
        desktop + "Zintra Framewright Converter (2).desktop",
    };
    QStringList lines = installed;
    // Each line goes in just before the last one, so the list's own last line stays last and the
    // hostile lines keep their order, which the expected message relies on.
    for (const QString& line : hostile)
        lines.insert(lines.size() - 1, line);
    writeList(lines);
    run();
    EXPECT_EQ(messages(), QStringList{kGoodbye + kLeftAlone + "|" + hostile.join('|')});
    for (const char* name : {"absolute", "dotdot", "through link", "libavutil.so.57"})
        EXPECT_EQ(readFile(victims + name), "precious") << name;
    EXPECT_EQ(readFile(copyFolder + "relative"), "precious");
    EXPECT_EQ(readFile(desktop + "Zintra Framewright Converter (2).desktop"), "[Desktop Entry]\nName=mine\n");
    expectTheUsersFilesKept();
    for (const QString& path : installed.mid(1))
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(UninstallStageTwo, SymbolicLinksAreRemovedAsLinksAndNeverFollowed)
{
    const QString victims = home + "/victims/";
    writeFile(victims + "Framewright", "precious");
    // Of the installed libraries only this one has a namesake behind the link. The other listed
    // names lead to nothing there, so the message at the end names this path alone.
    writeFile(victims + "libavutil.so.57", "precious");
    // The program file is a link to a file outside; LibAV is a link to a folder outside.
    QFile::remove(app + "Framewright");
    ASSERT_TRUE(QFile::link(victims + "Framewright", app + "Framewright"));
    QDir(app + "LibAV").removeRecursively();
    ASSERT_TRUE(QFile::link(victims, app + "LibAV"));
    writeList(installed);
    run();
    EXPECT_EQ(readFile(victims + "Framewright"), "precious");
    EXPECT_EQ(readFile(victims + "libavutil.so.57"), "precious");
    EXPECT_FALSE(QFileInfo(app + "Framewright").isSymLink()); // the link itself went
    // The link has no line of its own in the list, so it stays, just as the real LibAV folder
    // would.
    EXPECT_TRUE(QFileInfo(app + "LibAV").isSymLink());
    // What lies behind the LibAV link is not the installation's: it is named.
    EXPECT_EQ(messages(), QStringList{kGoodbye + kLeftAlone + "|" + app + "LibAV/libavutil.so.57"});
}

TEST_F(UninstallStageTwo, CancelBeforeTheRemovalEndsItWithoutRemovingAnything)
{
    writeList(installed);
    UninstallWindow form(copyFolder + "ZintraUtemp");
    ASSERT_FALSE(form.ended());
    form.show();
    // No event loop runs between show() and this click, so the removal timer has had no chance to
    // fire.
    QTest::mouseClick(form.cancelButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.removalTimer->isActive()); // the removal never starts
    EXPECT_TRUE(form.abort);
    EXPECT_TRUE(messages().isEmpty());
    expectNothingRemoved();
}

TEST_F(UninstallStageTwo, WithoutAProgramsFolderNothingIsRemoved)
{
    writeList(installed);
    // Without this variable the settings folder is .config under HOME. Naming that same folder
    // outright keeps it in place while HOME is gone; the next SetUp clears the variable.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qunsetenv("HOME");
    run();
    // Put back before the checks, which look up the registration and the user's files in the usual
    // home.
    qputenv("HOME", QFile::encodeName(home));
    EXPECT_EQ(messages(), QStringList{"Zintra Framewright Uninstall\tCan not delete program item,Uninstall not be complete."});
    expectNothingRemoved();
}

// The plan is made when the stage starts and carried out a second later: a
// folder swapped for a link in between leads nowhere. The files behind the
// link stay, and the uninstaller says that its own did not go.
TEST_F(UninstallStageTwo, AFolderSwappedForALinkAfterThePlanRemovesNothingBehindIt)
{
    const QString victims = home + "/victims/";
    // Each of the 12 libraries gets a namesake among the victims, so whichever path were followed
    // through the link, a lost file would show it.
    const QStringList libraries = QDir(app + "LibAV").entryList(QDir::Files);
    ASSERT_EQ(libraries.size(), 12);
    for (const QString& name : libraries)
        writeFile(victims + name, "precious");
    writeList(installed);
    UninstallWindow form(copyFolder + "ZintraUtemp");
    ASSERT_FALSE(form.ended());
    // The plan exists once the constructor is done, and no events are handled until the wait
    // below, so the swap falls between plan and removal. run() leaves no room for this.
    ASSERT_TRUE(QDir().rename(app + "LibAV", app + "LibAV.moved"));
    ASSERT_TRUE(QFile::link(victims.chopped(1), app + "LibAV"));
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 30000));

    for (const QString& name : libraries)
        EXPECT_EQ(readFile(victims + name), "precious") << name.toStdString();
    ASSERT_EQ(messages().size(), 1);
    // Only the start is compared, up to the folder of the first file named, so the test does not
    // depend on which library comes first.
    EXPECT_TRUE(messages().first().startsWith("Zintra Framewright Uninstall\tZintra Framewright could not be removed "
                                              "completely. These files stay:|" + app + "LibAV/"))
        << messages().first().toStdString();
    // The rest went; the list and the registration stay for another run.
    EXPECT_FALSE(QFileInfo::exists(app + "Framewright"));
    EXPECT_TRUE(QFileInfo::exists(app + "Uninstall.txt"));
    EXPECT_TRUE(fw::shell::RegistryStore().keyExists(kKey));
}
