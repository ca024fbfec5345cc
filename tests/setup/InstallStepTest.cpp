/*
 * Drives the setup wizard inside the test process, with made-up payload contents and a scratch
 * home, and checks what each run leaves behind. A test first puts its obstacles in place, then
 * lets the wizard walk its pages, and then compares the page it stopped on, the logged messages,
 * the files and the registration. Expected and written uninstall lists are compared line by line,
 * so their order counts too. The home, the message log and the environment variables outlast a
 * single wizard, which is why tests with several runs clear the log, and where needed the
 * registration, in between.
 */
#include "platform/shell/RegistryStore.h"
#include "tests/setup/SetupTestHome.h"
#include "tests/shell/DesktopFileValidate.h"
#include "tests/setup/WizardDriver.h"

#include <QImageReader>
#include <QTimer>

#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>

using fw::install::kPayloadTargets;
using fw::install::SetupWizard;
using wizard::click;

namespace {

const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
// Written with the install folder, final slash included, into each desktop entry and into the
// icon's PNG text. It tells an installation's own files from a user's files of the same name.
const QString kMark = "X-Zintra-InstallLocation";
// The title, a tab, then the text with | between its lines. This is a prefix: the cause follows
// directly after the last bars, so tests append the cause and compare with startsWith().
const QString kInstallError = "Setup-Zintra Framewright\tAn installation error has occurred. This may be caused by|"
                              "corrupted/damaged setup file, or insufficient privileges.|Software will auto choosing "
                              "another installation directory|to continue.||If you still would like to install to "
                              "original folder,|please ensure you run the installer with administrator|privileges "
                              "(right click and select Run as administrator).||";
// An administrator is told what to do instead of running Setup as one.
const QString kAdminInstallError = "Setup-Zintra Framewright\tAn installation error has occurred, so nothing was "
                                   "installed.|The reason is given below. Setup suggests another folder; keep it or "
                                   "choose|your own, make sure its disk has room, and click Next to try again.||";

// Splits before decoding, which is sound because a line feed byte cannot occur inside a longer
// UTF-8 sequence. Text that ends with a line feed gives one empty string at the end: "a\nb\n"
// becomes "a", "b", "".
QStringList listLines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines << QString::fromUtf8(line);
    return lines;
}

} // namespace

// Gives the tests the places an installation writes to outside its own folder, and helpers that
// state what a complete installation and an undone one look like.
class InstallStep : public SetupTestHome {
protected:
    void SetUp() override
    {
        // Must come first: the paths below are built from the home that the base class provides.
        SetupTestHome::SetUp();
        documents = home + "/Documents";
        // Ends with a slash, so entry names are appended directly, while the desktop link and the
        // icon are paths of single files.
        apps = home + "/.local/share/applications/Zintra Framewright Converter/";
        desktopLink = home + "/Desktop/Zintra Framewright Converter.desktop";
        icon = home + "/.local/share/icons/hicolor/256x256/apps/zintra-framewright.png";
    }

    // Walks a new wizard through to the installation and hands it back where it stopped, so a test
    // can still read its page and fields. `admin` selects between the administrator's and the
    // ordinary user's messages and suggestions.
    std::unique_ptr<SetupWizard> install(const QString& folder, bool withIcon, bool admin = true)
    {
        return wizard::install(folder, withIcon, admin);
    }

    // What a complete installation into `dir` (ending with '/') lists.
    QStringList expectedList(const QString& dir, bool withIcon) const
    {
        // The order is part of the expectation: heading, payload in table order, icon, desktop
        // link if wanted, the four menu entries, and last the list itself. Tests that expect a
        // changed list edit this one by position.
        QStringList lines{"Zintra Pixmill Uninstall"};
        for (const auto& target : kPayloadTargets)
            lines << dir + target.path;
        lines << icon;
        if (withIcon)
            lines << desktopLink;
        for (const char* name : {"Framewright", "Zintra Framewright Converter Help", "Uninstall",
                                 "Zintra Framewright Converter on the Web"})
            lines << apps + name + ".desktop";
        // The list names itself too, so an uninstaller that follows it has the list's own path
        // among those to remove.
        lines << dir + "Uninstall.txt";
        return lines;
    }

    QStringList listed(const QString& dir) const
    {
        // Turns CR LF into LF first, as otherwise each line would keep its carriage return and
        // match no expected path.
        QStringList lines = listLines(readFile(dir + "Uninstall.txt").replace("\r\n", "\n"));
        lines.removeLast(); // after the final line end
        return lines;
    }

    void expectPayloadIn(const QString& dir)
    {
        // Payload numbers start at 1 and the table at 0, so file n belongs to entry n - 1.
        for (int n = 1; n <= fw::install::kPayloadCount; ++n) {
            const QString path = dir + kPayloadTargets[n - 1].path;
            SCOPED_TRACE(path.toStdString());
            // The fake payload gives the same bytes for a number at each call, so the expected
            // contents need not be kept from the installation.
            EXPECT_EQ(readFile(path), wizard::fakePayload(n)->toByteArray());
            // Compares both ways: a missing execute permission fails, and so does one on a file
            // the table marks as not executable.
            EXPECT_EQ(QFileInfo(path).isExecutable(), kPayloadTargets[n - 1].executable);
        }
    }

    // Nothing of an installation anywhere outside `except`.
    void expectNoShortcutsIconOrRegistration()
    {
        // The menu folder itself has to be gone, not just emptied.
        EXPECT_FALSE(QFileInfo::exists(apps));
        EXPECT_FALSE(QFileInfo::exists(desktopLink));
        EXPECT_FALSE(QFileInfo::exists(icon));
        EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    }

    QString documents, apps, desktopLink, icon;
};

TEST_F(InstallStep, FreshInstallPlacesListsAndRegistersEverything)
{
    // Installs twice, without and then with the desktop icon, each time into a folder of its own.
    for (bool withIcon : {false, true}) {
        SCOPED_TRACE(withIcon);
        // The second name has spaces, a comma and letters beyond ASCII, which have to come through
        // the list, the shortcuts, the icon's text and the registration unchanged.
        const QString dir = home + (withIcon ? "/with icon, vidéo ü/" : "/without icon/");
        auto form = install(dir.chopped(1), withIcon); // the step adds the slash itself
        EXPECT_EQ(form->currentPage(), form->finishPage);
        EXPECT_EQ(form->installDir, dir);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        // The progress bar counts whole payload files, one step each, and a finished installation
        // leaves it at its maximum.
        EXPECT_EQ(form->installProgress->maximum(), fw::install::kPayloadCount);
        EXPECT_EQ(form->installProgress->value(), fw::install::kPayloadCount);
        expectPayloadIn(dir);
        EXPECT_TRUE(QFileInfo(dir + "LibAV").isDir());

        QByteArray list = readFile(dir + "Uninstall.txt");
        EXPECT_TRUE(list.endsWith("\r\n"));
        // A lone line feed would raise the second count but not the first.
        EXPECT_EQ(list.count("\r\n"), list.count('\n')); // every line ends CR LF
        const QStringList lines = listed(dir);
        // The heading, the icon, four menu entries and the list itself make 7 lines and the
        // payload 17, together 24; the desktop link is the 25th.
        EXPECT_EQ(lines.size(), withIcon ? 25 : 24);
        EXPECT_EQ(lines, expectedList(dir, withIcon));
        // Skips the heading, the one line that is not a path.
        for (const QString& line : lines.mid(1))
            EXPECT_TRUE(QFileInfo::exists(line)) << line.toStdString();
        EXPECT_EQ(QFileInfo::exists(desktopLink), withIcon);
        for (const QString& link : lines.filter(".desktop"))
            EXPECT_EQ(desktopFileErrors(link), QString()) << link.toStdString();

        // The icon is the program's mark, a PNG that names its installation.
        QImageReader reader(icon);
        EXPECT_EQ(reader.format(), "png");
        EXPECT_EQ(reader.size(), QSize(256, 256));
        EXPECT_EQ(reader.text(kMark), dir);

        // A list of pairs rather than a map, so the order in which the values are stored is
        // checked as well.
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
        // With the key left in place, the second folder would count as replacing another
        // installation; the wizard would ask about that and the log would not be empty.
        fw::shell::RegistryStore().deleteKey(kKey); // the next one is a first installation again
    }
}

TEST_F(InstallStep, ShortcutsOpenWhatWasInstalledWithTheProgramsIcon)
{
    const QString dir = home + "/app/";
    // The wizard is discarded at once: this test reads nothing but the files it wrote.
    install(dir, true);
    const struct {
        QString file;
        QString opens;
        bool program; // a program entry, in the desktop's video menu
    } entries[] = {
        // The program is handed the video the user opens with it.
        {apps + "Framewright.desktop", "Exec=\"" + dir + "Framewright\" %f\n", true},
        // No desktop opens the help file's format: the program shows it itself.
        {apps + "Zintra Framewright Converter Help.desktop", "Exec=\"" + dir + "Framewright\" --help-viewer\n", true},
        {apps + "Uninstall.desktop", "Exec=\"" + dir + "purge0000\"\n", true},
        {apps + "Zintra Framewright Converter on the Web.desktop",
         "Type=Link\nURL=https://framewright.example.org/\n", false},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file.toStdString());
        const QString text = QString::fromUtf8(readFile(e.file));
        // The expected text runs to the line end, so an extra argument after the command would
        // fail as well.
        EXPECT_TRUE(text.contains(e.opens)) << text.toStdString();
        EXPECT_TRUE(text.contains("Icon=zintra-framewright\n")) << text.toStdString();
        // Compared with the flag instead of just expected, so the web link must not carry the
        // categories: it is not a program.
        EXPECT_EQ(text.contains("Categories=AudioVideo;Video;\n"), e.program) << text.toStdString();
        EXPECT_EQ(fw::shell::desktopEntryValue(e.file, kMark), dir);
        if (e.program)
            EXPECT_TRUE(text.contains("Path=" + dir + "\n"));
    }
    const QString program = QString::fromUtf8(readFile(apps + "Framewright.desktop"));
    EXPECT_TRUE(program.contains("MimeType=video/x-msvideo;") && program.contains("video/mp4;"));
    // The desktop link has to be the menu's entry with another name and no other difference, so
    // the expected bytes are made from that entry by exchanging the name.
    EXPECT_EQ(readFile(desktopLink), readFile(apps + "Framewright.desktop")
                                         .replace("Name=Framewright", "Name=Zintra Framewright Converter"));
}

TEST_F(InstallStep, AUsersFilesAtTheShortcutsNamesAreKept)
{
    const QString dir = home + "/again/";
    const QString bare = home + "/Desktop/Zintra Framewright Converter";
    // A valid desktop entry, but without the installation's mark, and that is what makes it the
    // user's.
    const QString userEntry = "[Desktop Entry]\nType=Application\nName=My own\nExec=true\n";
    writeFile(desktopLink, userEntry.toUtf8());
    writeFile(bare, "no suffix");
    writeFile(apps + "Uninstall.desktop", "mine too");
    writeFile(icon, "my icon");
    // Installing twice replaces only what the first run made.
    install(dir, true);
    // The second run meets both the user's files and the "(2)" entries of the first. It knows the
    // latter by their mark and writes over them, so no "(3)" appears below. The folder is the
    // registered one, so no question about replacing comes up either.
    auto second = install(dir, true);
    EXPECT_EQ(second->currentPage(), second->finishPage);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    expectPayloadIn(dir);
    EXPECT_EQ(readFile(desktopLink), userEntry.toUtf8());
    EXPECT_EQ(readFile(bare), "no suffix");
    EXPECT_EQ(readFile(apps + "Uninstall.desktop"), "mine too");
    EXPECT_EQ(readFile(icon), "my icon");

    const QString ownDesktop = home + "/Desktop/Zintra Framewright Converter (2).desktop";
    const QString ownUninstall = apps + "Uninstall (2).desktop";
    EXPECT_EQ(fw::shell::desktopEntryValue(ownDesktop, kMark), dir);
    EXPECT_EQ(fw::shell::desktopEntryValue(ownUninstall, kMark), dir);
    EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Zintra Framewright Converter (3).desktop"));
    QStringList expected = expectedList(dir, true);
    expected.removeAll(icon); // someone else's: not ours to list
    // The renamed entries keep their places in the list; just the paths differ.
    expected.replace(expected.indexOf(desktopLink), ownDesktop);
    expected.replace(expected.indexOf(apps + "Uninstall.desktop"), ownUninstall);
    EXPECT_EQ(listed(dir), expected);
    // The second run sets the same eight values again and adds none.
    EXPECT_EQ(fw::shell::RegistryStore().values(kKey).size(), 8);
}

TEST_F(InstallStep, AFolderAtTheDesktopShortcutsNameIsPassedBy)
{
    // Makes a folder, with another inside it, where the shortcut file would go; being non-empty,
    // it could not be removed by a plain rmdir either.
    QDir().mkpath(desktopLink + "/occupied");
    const QString dir = home + "/app/";
    auto form = install(dir, true);
    EXPECT_EQ(form->currentPage(), form->finishPage);
    EXPECT_TRUE(QFileInfo::exists(desktopLink + "/occupied"));
    // The line end is part of the searched text, so the path has to end its line in the list.
    EXPECT_TRUE(readFile(dir + "Uninstall.txt")
                    .contains(QFile::encodeName(home + "/Desktop/Zintra Framewright Converter (2).desktop\r\n")));
}

TEST_F(InstallStep, AnUnusableFolderSendsTheUserBackToTheDestination)
{
    // A folder cannot be made below a plain file, whoever asks. This works for the superuser too,
    // whom permissions would not stop.
    writeFile(home + "/plain file", "x");
    const QString message = "Setup-Zintra Framewright\tCreate folder failed ! |Please check your system privileges,"
                            "if you don't convinced that,you can setup to recommended directory.";
    // The message is the same in each case; what differs is the destination field afterwards. An
    // administrator's text stays as typed, while an ordinary user is given the recommended folder,
    // also after an empty entry.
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
        // Each case expects exactly one message, and the log would still hold that of the case
        // before.
        QFile::remove(messageLog);
        auto form = install(c.folder, true, c.admin);
        EXPECT_EQ(messages(), QStringList{message});
        EXPECT_EQ(form->currentPage(), form->destinationPage);
        EXPECT_FALSE(form->readyPage->isVisible());
        EXPECT_EQ(form->destinationEdit->text(), c.field);
        // The log and the blocking file are the test's own, so nothing else was written below the
        // home.
        EXPECT_EQ(filesBelow(home), (QStringList{"messages.log", "plain file"}));
    }
}

TEST_F(InstallStep, AFolderThatCannotBeWrittenIsRefusedBeforeTheInstallingPage)
{
    // The superuser passes any permission: a folder of the kernel's stands in.
    QString locked = home + "/locked";
    if (geteuid() == 0) {
        locked = "/sys/kernel";
        if (!QFileInfo(locked).isDir())
            GTEST_SKIP() << "no folder the superuser cannot write";
    } else {
        // With LibAV already there, creating the folders succeeds and the refusal has to come from
        // an attempt to write.
        QDir().mkpath(locked + "/LibAV");
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    }
    for (bool admin : {true, false}) {
        SCOPED_TRACE(admin);
        QFile::remove(messageLog);
        auto form = install(locked, true, admin);
        ASSERT_EQ(messages().size(), 1);
        // The reason in the brackets comes from the system and differs between the two kinds of
        // locked folder, so just the text before and after it is compared.
        EXPECT_TRUE(messages().first().startsWith("Setup-Zintra Framewright\tSetup cannot write to the folder|"
                                                  + locked + "|("))
            << messages().first().toStdString();
        EXPECT_TRUE(messages().first().endsWith(").|Please choose another folder."));
        EXPECT_EQ(form->currentPage(), form->destinationPage);
        EXPECT_FALSE(form->installingPage->isVisible());
        // Here an administrator is offered the recommended folder as well, unlike when the folder
        // could not be created.
        EXPECT_EQ(form->destinationEdit->text(), documents + "/Zintra Framewright Converter");
        expectNoShortcutsIconOrRegistration();
        // The suggestion is text in a field: its folder must not be created before the user
        // accepts it.
        EXPECT_FALSE(QFileInfo::exists(documents));
    }
    // Gives back the write permission so that the scratch home can be cleared away. For the
    // superuser this path does not exist and the call changes nothing.
    QFile::setPermissions(home + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(InstallStep, AFailedCopyLeavesNothingBehindAndInstallsNowhereElse)
{
    for (bool admin : {true, false}) {
        SCOPED_TRACE(admin);
        QFile::remove(messageLog);
        const QString first = home + (admin ? "/admin/" : "/user/");
        // Stands for what the user already had in the folder; undoing the installation has to
        // leave it alone.
        writeFile(first + "mine.txt", "the user's");
        QDir().mkpath(first + "purge0000"); // entry 3 cannot be written over a folder
        auto form = install(first, true, admin);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith((admin ? kAdminInstallError : kInstallError) + "Cannot write \"" + first
                                                  + "purge0000\": Is a directory"))
            << messages().first().toStdString();
        EXPECT_EQ(form->currentPage(), form->destinationPage);
        EXPECT_FALSE(form->installingPage->isVisible());
        // After a failed copy the suggested folder is a different one from that offered when a
        // folder is refused beforehand.
        EXPECT_EQ(form->destinationEdit->text(), documents + "/Zintrasoft");
        // The two entries written before the failure and the LibAV folder went again.
        EXPECT_EQ(QDir(first).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"mine.txt", "purge0000"}));
        EXPECT_FALSE(QFileInfo::exists(documents));
        expectNoShortcutsIconOrRegistration();
    }

    // The user goes on from the suggestion with Next.
    QFile::remove(messageLog);
    // The purge0000 folder from the loop's second round is still here, so this run fails in the
    // same way and leaves the suggestion in the field for the clicks below.
    const QString first = home + "/user/";
    auto form = install(first, false, false);
    click(form->destinationNextButton);
    click(form->tasksNextButton);
    click(form->installButton);
    EXPECT_EQ(form->currentPage(), form->finishPage);
    // Reaching the finish page is not enough: the files must be in the suggested folder, not in
    // the one that failed.
    expectPayloadIn(documents + "/Zintrasoft/");
}

TEST_F(InstallStep, WithoutAStartMenuFolderTheInstallationGoesOn)
{
    writeFile(home + "/not a folder", "x");
    // The data folder would lie below a plain file, so neither the menu folder nor the icon can be
    // made. The desktop is elsewhere and still gets its link.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/not a folder/share"));
    const QString dir = home + "/app/";
    auto form = install(dir, true);
    EXPECT_EQ(messages(), QStringList{"Setup-Zintra Framewright\tError! Can not create Start Menu Folder!"});
    EXPECT_EQ(form->currentPage(), form->finishPage);
    QStringList expected = expectedList(dir, true);
    expected.removeAll(icon); // the icon theme lives there too
    // Takes out the four menu entries. Without the icon, the heading is at 0, the payload at 1 to
    // 17 and the desktop link at 18, so with 17 files the range from 19 up to but not including 23
    // is erased, and the list's own line remains.
    expected.erase(expected.begin() + 2 + fw::install::kPayloadCount, expected.begin() + 6 + fw::install::kPayloadCount);
    EXPECT_EQ(listed(dir), expected);
}

TEST_F(InstallStep, AFailedGroupShortcutListsNoneAndLeavesNone)
{
    // The last shortcut made finds no free name among the user's entries.
    QDir().mkpath(apps + "Framewright.desktop");
    // Folders take the plain name and the numbers 2 to 999, as a folder at a shortcut's name is
    // passed by and not replaced.
    for (int n = 2; n < 1000; ++n)
        QDir().mkpath(apps + QString("Framewright (%1).desktop").arg(n));
    const QString dir = home + "/app/";
    // No desktop icon is asked for, so a ".desktop" in the list could come from the menu group
    // alone.
    auto form = install(dir, false);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(form->currentPage(), form->finishPage);
    EXPECT_FALSE(readFile(dir + "Uninstall.txt").contains(".desktop"));
    // Counts files and not folders, so the test's own obstacles do not show; the shortcuts made
    // before the failing one have to be gone.
    EXPECT_EQ(QDir(apps).entryList(QDir::Files), QStringList{});
}

TEST_F(InstallStep, LateFailuresGoBackToTheDestinationAndLeaveNothing)
{
    writeFile(home + "/not a folder", "x");
    // Each case blocks a different step: the registration, the subfolder, or saving the list.
    // `arrange` gets the install folder, with its final slash, before the wizard starts.
    const struct {
        const char* what;
        std::function<void(const QString& dir)> arrange;
        QString cause;
        QStringList left; // what the test itself put there
    } cases[] = {
        {"registration cannot be written",
         [&](const QString&) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/not a folder/config")); },
         "Failed to set data for 'DisplayName'", {}},
        {"LibAV cannot be made", [&](const QString& dir) { writeFile(dir + "LibAV", "in the way"); },
         "Setup could not create the folder", {"LibAV"}},
        {"list cannot be saved", [&](const QString& dir) { QDir().mkpath(dir + "Uninstall.txt"); },
         "Cannot write \"" + home + "/list cannot be saved/Uninstall.txt\": Is a directory", {"Uninstall.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qunsetenv("XDG_CONFIG_HOME");
        QFile::remove(messageLog);
        // The folder is named after the case, which is why the last case's expected cause has that
        // name in its path.
        const QString dir = home + "/" + c.what + "/";
        c.arrange(dir);
        auto form = install(dir, true);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(kAdminInstallError + c.cause)) << messages().first().toStdString();
        EXPECT_EQ(form->currentPage(), form->destinationPage);
        // What the test put in the way stays, as the installation did not make it; all that the
        // installation added is gone.
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), c.left);
        // Has to come before the next check, which opens the registry store anew: with the
        // variable still set it would look below the plain file instead of in the home's own
        // store.
        qunsetenv("XDG_CONFIG_HOME");
        expectNoShortcutsIconOrRegistration();
    }
}

TEST_F(InstallStep, CancelOnTheInstallingPageStopsAndRemovesWhatItWrote)
{
    const QString question = QString("Tip\tExit Setup is not complete") + QChar(0xFF0C)
                             + "If you exit now, the program will not be installed.|You may run setup again another "
                               "time to complete the installed.|Exit Setup?";
    for (const char* answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        QFile::remove(messageLog);
        qputenv("FW_TEST_ANSWER", answer);
        const QString dir = home + "/" + answer + "/";
        // The payload function needs the wizard, but is handed to its constructor. It captures
        // this pointer by reference, and the pointer is filled in before Install is clicked.
        SetupWizard* form = nullptr;
        int lastRead = 0;
        SetupWizard wizardWindow([&](int n) {
            lastRead = n;
            // A timer of zero puts the click into the event queue, so it arrives when the wizard
            // next handles events, as a real one would, and not from inside the payload function.
            if (n == 5) // the user presses Cancel while the fifth file is written
                QTimer::singleShot(0, form->installingCancelButton, [&] { click(form->installingCancelButton); });
            return wizard::fakePayload(n);
        });
        form = &wizardWindow;
        form->show();
        // Stops before the installation starts. The shared install() helper is not used because
        // this test supplies its own payload function.
        wizard::walkToReady(*form, dir, true);
        click(form->installButton);
        EXPECT_EQ(messages(), QStringList{question});
        if (QByteArray(answer) == "Yes") {
            // The answer takes effect before a sixth file is read.
            EXPECT_EQ(lastRead, 5);
            EXPECT_FALSE(form->isVisible());
            // The folder did not exist before, so it has to go together with the files written
            // into it.
            EXPECT_FALSE(QFileInfo::exists(dir));
            expectNoShortcutsIconOrRegistration();
        } else {
            // With No the copying goes on to the end, and the interruption must not have damaged
            // or skipped a file.
            EXPECT_EQ(form->currentPage(), form->finishPage);
            expectPayloadIn(dir);
        }
    }
}

TEST_F(InstallStep, AnotherRegisteredInstallationIsReplacedOnlyWhenTheUserSaysSo)
{
    // Both end with a slash, as the registration stores them; chopped(1) gives the form shown in
    // messages and in the destination field.
    const QString first = home + "/first/", second = home + "/second/";
    install(first, true);
    writeFile(first + "mine.txt", "the user's");
    const QString question = "Tip\tZintra Framewright Converter is already installed in|" + first.chopped(1)
                             + "|Replace that installation with this one in|" + second.chopped(1)
                             + " ?|The other installation is removed once this one is complete; files of your own "
                               "there stay.";
    qputenv("FW_TEST_ANSWER", "No");
    auto declined = install(second, true);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(declined->currentPage(), declined->destinationPage);
    EXPECT_EQ(declined->destinationEdit->text(), first.chopped(1)); // offered: install over the first
    EXPECT_FALSE(QFileInfo::exists(second));
    // Declining must leave the first installation registered, and its shortcuts still pointing to
    // it.
    EXPECT_EQ(fw::shell::RegistryStore().readString(kKey, "InstallLocation"), first);
    EXPECT_EQ(fw::shell::desktopEntryValue(desktopLink, kMark), first);

    QFile::remove(messageLog);
    qputenv("FW_TEST_ANSWER", "Yes");
    auto accepted = install(second, true);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(accepted->currentPage(), accepted->finishPage);
    EXPECT_EQ(fw::shell::RegistryStore().readString(kKey, "InstallLocation"), second);
    // The shortcuts were the first installation's own: they now open the second.
    EXPECT_EQ(fw::shell::desktopEntryValue(desktopLink, kMark), second);
    EXPECT_EQ(fw::shell::desktopEntryValue(apps + "Framewright.desktop", kMark), second);
    // The unnumbered shortcut names are expected: the first installation's entries were taken
    // over, not passed by as a user's would be.
    EXPECT_EQ(listed(second), expectedList(second, true));
    expectPayloadIn(second);
    // The first installation went with its own list, so nothing of it is
    // left to remove by hand; the user's file there stays.
    EXPECT_EQ(filesBelow(first), QStringList{"mine.txt"});

    // Installing again where the registration points asks nothing, also
    // when the folder is named through a link: it is not another installation
    // whose files would go.
    ASSERT_TRUE(QFile::link(second.chopped(1), home + "/alias"));
    // The answer is still set to Yes, so a question here would not stop the wizard; it would show
    // in the log, which has to stay empty.
    for (const QString& again : {second, home + "/alias/"}) {
        QFile::remove(messageLog);
        auto form = install(again, true);
        EXPECT_EQ(form->currentPage(), form->finishPage);
        EXPECT_TRUE(messages().isEmpty());
        expectPayloadIn(second);
    }
}

// The replaced installation is removed only by its own list: without one its
// files cannot be told from others and stay, and the user is told; one that
// is gone already needs nothing.
TEST_F(InstallStep, AReplacedInstallationWithoutItsListIsLeftAndTold)
{
    const QString first = home + "/first/", second = home + "/second/";
    // `told` holds the messages that follow the question about replacing, and `left` names a few
    // files that must still be in the first folder.
    const struct {
        const char* what;
        std::function<void()> arrange;
        QStringList told;
        QStringList left;
    } cases[] = {
        {"its folder is gone", [&] { QDir(first).removeRecursively(); }, {}, {}},
        {"its list is gone", [&] { QFile::remove(first + "Uninstall.txt"); },
         {"Setup-Zintra Framewright\tThe installation in|" + first.chopped(1) + "|was replaced, but its uninstall "
          "list is missing or damaged, so its files cannot be told from|others and were left; you may delete them "
          "yourself."},
         QStringList{"Framewright", "purge0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // After the first case the registration still points to `second`. With its folder gone,
        // installing into `first` replaces an installation that has nothing left to remove.
        QDir(second).removeRecursively();
        install(first, true);
        // Runs between the two installations: the first is complete and registered, and the damage
        // is done before the second looks for its list.
        c.arrange();
        // Drops whatever the preparing installation logged, so that the question about replacing
        // is the first message.
        QFile::remove(messageLog);
        auto form = install(second, true);
        EXPECT_EQ(form->currentPage(), form->finishPage);
        EXPECT_EQ(messages().mid(1), c.told); // after the question
        for (const QString& file : c.left)
            EXPECT_TRUE(QFileInfo::exists(first + file)) << file.toStdString();
        expectPayloadIn(second);
    }
}

TEST_F(InstallStep, ShortcutFilesMustCarryTheLinkSuffix)
{
    // No pages are walked: the function is called directly on a wizard that is not shown.
    SetupWizard form(&wizard::fakePayload);
    // The suffix has to be at the very end, so "a.desktop.txt" is refused. So is ".lnk", although
    // the error text names LNK.
    for (const char* name : {"a.lnk", "a", "a.desktop.txt"}) {
        try {
            form.createShortcut("/bin/true", {}, {}, home + "/" + name);
            // Reached just when no exception was thrown, which means the name was accepted.
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "EXT name only is 'LNK'!");
        }
    }
    // Letter case in the suffix does not matter.
    EXPECT_NO_THROW(form.createShortcut("/bin/true", {}, {}, home + "/UPPER.DESKTOP"));
}
