// The built programs for real: the wizard installs the payload built into the
// installer, then the installed uninstaller runs as two processes.
#include "PayloadFiles.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/RegistryStore.h"
#include "setup/payload/EmbeddedPayload.h"
#include "tests/setup/SetupTestHome.h"
#include "tests/shell/DesktopFileValidate.h"
#include "tests/setup/WizardDriver.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using fw::install::kPayloadTargets;
using fw::install::SetupWizard;

namespace {

const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
const QString kQuestion =
    "Tip\tAre you sure you want to completely remove Zintra Framewright and all of it's components?";
const QString kGoodbye = "Tip\tZintra Framewright was successfully removed from your computer.";

// Whether process `pid` has `file` open.
bool holdsOpen(qint64 pid, const QString& file)
{
    const QString fds = QString("/proc/%1/fd/").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fds + fd) == file)
            return true;
    return false;
}

} // namespace

class EndToEnd : public SetupTestHome {
protected:
    void SetUp() override
    {
        SetupTestHome::SetUp();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Spaces and letters beyond ASCII, as a user's folder may have.
        dir = home + QString::fromUtf8("/Programme/Zintra Framewright Übersetzer 映像/");
    }

    // Runs stage one of the installed uninstaller and waits for it to end.
    // The shipped uninstaller answers no question by itself: its test build,
    // which does, takes its place first.
    void runUninstaller(const QString& program, const QStringList& runAs = {})
    {
        QFile::remove(program);
        ASSERT_TRUE(QFile::copy(FW_TEST_PROGRAM_DIR "/purge0000", program));
        QProcess p;
        // The detached second stage inherits these channels: they must outlive this QProcess.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (runAs.isEmpty())
            p.start(program, {});
        else
            p.start(runAs.first(), runAs.mid(1) + QStringList{program});
        ASSERT_TRUE(p.waitForStarted(30000)) << program.toStdString();
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
    }

    QStringList temporaryCopies() const
    {
        return QDir(home + "/tmp").entryList({"ZintraUninstall-*"}, QDir::Dirs);
    }

    QString dir;
};

TEST_F(EndToEnd, InstallsTheCarriedFilesAndUninstallsThemAgain)
{
    auto wizardWindow = wizard::install(dir, true, true, &fw::install::embeddedPayload);
    SetupWizard& form = *wizardWindow;
    ASSERT_EQ(form.currentPage(), form.finishPage) << messages().join('\n').toStdString();

    // Byte for byte what the build made, and carried inside the installer itself.
    const QByteArray installer = readFile(FW_BIN_DIR "/FramewrightSetup");
    ASSERT_FALSE(installer.isEmpty());
    for (int n = 1; n <= fw::install::kPayloadCount; ++n) {
        SCOPED_TRACE(kPayloadTargets[n - 1].path);
        const QByteArray built = readFile(kPayloadFiles[n - 1]);
        EXPECT_EQ(readFile(dir + kPayloadTargets[n - 1].path), built);
        ASSERT_FALSE(built.isEmpty());
        EXPECT_GE(installer.indexOf(built), 0);
    }
    EXPECT_TRUE(QFileInfo(dir + "LibAV").isDir());

    QStringList listed = QString::fromUtf8(readFile(dir + "Uninstall.txt")).split("\r\n");
    ASSERT_EQ(listed.takeLast(), "");
    EXPECT_EQ(listed.size(), 25);
    for (const QString& link : listed.filter(".desktop"))
        EXPECT_EQ(desktopFileErrors(link), QString()) << link.toStdString();
    EXPECT_EQ(fw::shell::RegistryStore().values(kKey).size(), 8);

    // Files of the user's that no list names.
    const QStringList unlisted = {dir + "my notes.txt", dir + "LibAV/extra.so.1", home + "/Desktop/other.desktop",
                                  home + "/.local/share/applications/other.desktop"};
    for (const QString& file : unlisted)
        writeFile(file, "mine");

    // The desktop entry starts the installed program.
    const auto command = [](const QString& entry) {
        const auto exec = fw::shell::desktopEntryValue(entry, "Exec");
        return exec ? QProcess::splitCommand(*exec) : QStringList();
    };
    const QStringList start = command(home + "/Desktop/Zintra Framewright Converter.desktop");
    ASSERT_EQ(start, (QStringList{dir + "Framewright", "%f"}));
    QProcess program;
    program.start(start.first(), {});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::symLinkTarget(QString("/proc/%1/exe").arg(program.processId())) == dir + "Framewright"; }, 30000));
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();

    // Uninstalled from the menu's entry.
    const QStringList uninstall = command(home + "/.local/share/applications/Zintra Framewright Converter/Uninstall.desktop");
    ASSERT_EQ(uninstall, QStringList{dir + "purge0000"});
    runUninstaller(uninstall.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().contains(kGoodbye); }, 60000)) << messages().join('\n').toStdString();
    EXPECT_EQ(messages(), (QStringList{kQuestion, kGoodbye}));

    for (const QString& path : listed.mid(1))
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/.local/share/applications/Zintra Framewright Converter")); // emptied
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    for (const QString& file : unlisted)
        EXPECT_EQ(readFile(file), "mine") << file.toStdString();
    EXPECT_TRUE(QFileInfo(dir + "LibAV").isDir());
    // The copy that did the work, with its list, stays in a private temporary folder.
    ASSERT_EQ(temporaryCopies().size(), 1);
    const QString copy = home + "/tmp/" + temporaryCopies().first() + "/";
    EXPECT_TRUE(QFileInfo(copy + "ZintraUtemp").isExecutable());
    EXPECT_TRUE(readFile(copy + "Uninstall.txt").startsWith("Zintra Pixmill Uninstall\r\n"));
}

TEST_F(EndToEnd, StageOneStopsOnlyForNoOrTheInstallationsOwnProgram)
{
    auto wizardWindow = wizard::install(dir, false, true, &fw::install::embeddedPayload);
    SetupWizard& form = *wizardWindow;
    ASSERT_EQ(form.currentPage(), form.finishPage) << messages().join('\n').toStdString();
    // The installation's program file, replaced by a stand-in that just waits.
    QFile::remove(dir + "Framewright");
    ASSERT_TRUE(QFile::copy("/bin/sleep", dir + "Framewright"));
    // Programs of that name, or containing it, started from elsewhere.
    QDir().mkpath(home + "/build");
    for (const char* name : {"Framewright", "FramewrightSetup", "FramewrightProbe"})
        ASSERT_TRUE(QFile::copy("/bin/sleep", home + "/build/" + name));

    const QString running = QString("Tip\tFramewright Runing") + QChar(0xFF0C) + "Can't Uninstall!";
    const struct {
        const char* what;
        const char* answer;
        QString program; // started before the uninstaller
        QStringList shown;
    } cases[] = {
        {"answered No", "No", {}, {kQuestion}},
        {"the installed program running", "Yes", dir + "Framewright", {kQuestion, running}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(messageLog);
        qputenv("FW_TEST_ANSWER", c.answer);
        QProcess program;
        if (!c.program.isEmpty()) {
            program.start(c.program, {"60"});
            ASSERT_TRUE(program.waitForStarted());
        }
        runUninstaller(dir + "purge0000");
        EXPECT_EQ(messages(), c.shown);
        EXPECT_TRUE(QFileInfo::exists(dir + "Framewright"));
        EXPECT_TRUE(fw::shell::RegistryStore().keyExists(kKey));
        EXPECT_TRUE(temporaryCopies().isEmpty());
        program.kill();
        program.waitForFinished();
    }

    // The same names from another folder hold nothing of this installation.
    QFile::remove(messageLog);
    qputenv("FW_TEST_ANSWER", "Yes");
    std::vector<std::unique_ptr<QProcess>> others;
    for (const char* name : {"Framewright", "FramewrightSetup", "FramewrightProbe"}) {
        others.push_back(std::make_unique<QProcess>());
        others.back()->start(home + "/build/" + name, {"60"});
        ASSERT_TRUE(others.back()->waitForStarted());
    }
    runUninstaller(dir + "purge0000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().contains(kGoodbye); }, 60000)) << messages().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "Framewright"));
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
    for (auto& p : others) {
        p->kill();
        p->waitForFinished();
    }
}

TEST_F(EndToEnd, WhatCannotBeRemovedIsNamedAndTheUninstallCanBeRunAgain)
{
    auto wizardWindow = wizard::install(dir, true, true, &fw::install::embeddedPayload);
    SetupWizard& form = *wizardWindow;
    ASSERT_EQ(form.currentPage(), form.finishPage) << messages().join('\n').toStdString();

    // LibAV's files cannot be deleted: its folder is read-only. The superuser
    // would pass that, so the uninstaller then runs as an ordinary user, who
    // may use the scratch home.
    QStringList runAs;
    if (geteuid() == 0) {
        runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        QProcess::execute("chmod", {"-R", "a+rwX", home});
    }
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir + "LibAV", readOnly));
    runUninstaller(dir + "purge0000", runAs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().size() == 2; }, 60000)) << messages().join('\n').toStdString();
    const QString stays = messages().last();
    EXPECT_TRUE(stays.startsWith("Zintra Framewright Uninstall\tZintra Framewright could not be removed completely. "
                                 "These files stay:|" + dir + "LibAV/libavutil.so.57|"))
        << stays.toStdString();
    EXPECT_TRUE(stays.endsWith("|Close any program that uses them and run the uninstaller again."));
    EXPECT_FALSE(QFileInfo::exists(dir + "Framewright"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Zintra Framewright Converter.desktop"));
    // The list and the registration stay for the next run.
    EXPECT_TRUE(QFileInfo::exists(dir + "Uninstall.txt"));
    EXPECT_TRUE(fw::shell::RegistryStore().keyExists(kKey));

    // Once the folder can be written again, a second run finishes the work.
    ASSERT_TRUE(QFile::setPermissions(dir + "LibAV", readOnly | QFile::WriteOwner | QFile::WriteOther));
    QFile::remove(messageLog);
    runUninstaller(dir + "purge0000", runAs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().contains(kGoodbye); }, 60000)) << messages().join('\n').toStdString();
    EXPECT_EQ(filesBelow(dir), QStringList{});
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
}

TEST_F(EndToEnd, TheInstalledProgramFindsItsLibrariesAndHelpAndStartsInItsFolder)
{
    auto wizardWindow = wizard::install(dir, false, true, &fw::install::embeddedPayload);
    SetupWizard& form = *wizardWindow;
    ASSERT_EQ(form.currentPage(), form.finishPage) << messages().join('\n').toStdString();

    // The installed program, given a clip, opens it through the installed FFmpeg
    // libraries, not the build's: both are seen in its own process before it is ended.
    const QString clip = home + "/clip.mp4";
    ASSERT_TRUE(QFile::copy(FW_FIXTURE_DIR "/counter-25fps-10s.mp4", clip));
    QProcess withClip;
    withClip.setWorkingDirectory(home);
    withClip.start(dir + "Framewright", {clip});
    ASSERT_TRUE(withClip.waitForStarted());
    const QByteArray codec = QFile::encodeName(dir + "LibAV/libavcodec.so.59");
    const QString maps = QString("/proc/%1/maps").arg(withClip.processId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(maps).contains(codec) && holdsOpen(withClip.processId(), clip); },
                                60000))
        << "not mapped from the install, or the clip not opened: " << withClip.readAll().toStdString();
    EXPECT_EQ(withClip.state(), QProcess::Running);
    withClip.kill();
    withClip.waitForFinished();
    // The converter is installed beside the program and runs from there.
    QProcess converter;
    converter.start(dir + "framewright-cli", {"probe", FW_SOURCE_DIR "/samples/sample.mp4"});
    EXPECT_TRUE(converter.waitForFinished(60000) && converter.exitStatus() == QProcess::NormalExit
                && converter.exitCode() == 0 && converter.readAllStandardOutput().contains("Frame Rate:"));

    // The help file is a compiled HTML help file, found whatever its letter case.
    EXPECT_TRUE(readFile(dir + "Framewright HELP.CHM").startsWith("ITSF"));

    // The menu's help entry starts the program's own help viewer on that file.
    const auto exec = fw::shell::desktopEntryValue(
        home + "/.local/share/applications/Zintra Framewright Converter/Zintra Framewright Converter Help.desktop",
        "Exec");
    ASSERT_TRUE(exec);
    const QStringList command = QProcess::splitCommand(*exec);
    ASSERT_EQ(command, (QStringList{dir + "Framewright", "--help-viewer"}));
    QProcess viewer;
    viewer.start(command.first(), command.mid(1));
    ASSERT_TRUE(viewer.waitForStarted());
    const QString helpFile = dir + "Framewright HELP.CHM";
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdsOpen(viewer.processId(), helpFile); }, 30000))
        << "the help file was not opened";
    EXPECT_EQ(viewer.state(), QProcess::Running);
    viewer.kill();
    viewer.waitForFinished();

    // Finish starts the installed program in its own folder. It is started detached:
    // as the subreaper this test becomes its parent and can learn how it ended.
    ASSERT_TRUE(form.launchCheck->isChecked());
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    wizard::click(form.finishButton);
    const QString program = dir + "Framewright";
    qint64 pid = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs))
            if (QFile::symLinkTarget("/proc/" + entry + "/exe") == program)
                pid = entry.toLongLong();
        return pid != 0;
    }, 30000));
    EXPECT_EQ(QFile::symLinkTarget(QString("/proc/%1/cwd").arg(pid)) + '/', dir);
    // It runs until it is told to end, rather than ending by itself.
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_t(pid), &status, 0), pid_t(pid));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the program ended by itself: " << status;
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Nothing in a shipped program answers a question for the user: the hook the
// tests use lives in the test builds only.
TEST_F(EndToEnd, OnlyTheTestBuildsAnswerQuestionsThemselves)
{
    const QByteArray hook = "FW_TEST_MESSAGES";
    EXPECT_GE(readFile(FW_TEST_PROGRAM_DIR "/purge0000").indexOf(hook), 0) << "the check would not see the hook";
    for (const char* program : {"FramewrightSetup", "purge0000", "Framewright"}) {
        const QByteArray bytes = readFile(QString(FW_BIN_DIR "/") + program);
        ASSERT_FALSE(bytes.isEmpty()) << program;
        EXPECT_EQ(bytes.indexOf(hook), -1) << program;
    }
}

// An installation moved elsewhere is not the registered one: its uninstaller
// removes nothing, neither there nor the registered installation's entries,
// and says so. Moved back, it uninstalls as ever.
TEST_F(EndToEnd, AMovedInstallationIsToldAndKeptWhole)
{
    auto wizardWindow = wizard::install(dir, true, true, &fw::install::embeddedPayload);
    ASSERT_EQ(wizardWindow->currentPage(), wizardWindow->finishPage) << messages().join('\n').toStdString();
    const QString moved = home + "/Moved elsewhere/";
    ASSERT_TRUE(QDir().rename(dir, moved));
    const QStringList files = filesBelow(moved);
    const QString desktopLink = home + "/Desktop/Zintra Framewright Converter.desktop";

    runUninstaller(moved + "purge0000");
    EXPECT_EQ(messages(), (QStringList{kQuestion,
                                       "Zintra Framewright Uninstall\tUninstall error!|Zintra Framewright Converter is "
                                       "registered as installed in|" + dir.chopped(1) + "|but this uninstaller is in|"
                                           + moved.chopped(1) + "|The installation was moved or copied. Nothing was "
                                           "removed.|Move the folder back and run the uninstaller there, or install "
                                           "again into this folder|and then uninstall it."}));
    EXPECT_EQ(filesBelow(moved), files);
    EXPECT_TRUE(QFileInfo::exists(desktopLink));
    EXPECT_TRUE(fw::shell::RegistryStore().keyExists(kKey));
    EXPECT_TRUE(temporaryCopies().isEmpty());

    QFile::remove(messageLog);
    ASSERT_TRUE(QDir().rename(moved, dir));
    runUninstaller(dir + "purge0000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().contains(kGoodbye); }, 60000)) << messages().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(desktopLink));
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
}

// A limit on the size of files (prlimit --fsize) ends no program: the write
// that passes it fails, the installation is undone and the user is told.
TEST_F(EndToEnd, AFileSizeLimitFailsTheInstallationAndLeavesNothing)
{
    qputenv("FW_TEST_INSTALL_TO", QFile::encodeName(dir));
    QProcess setup;
    setup.setProcessChannelMode(QProcess::ForwardedChannels);
    setup.start("prlimit", {"--fsize=5000000", FW_TEST_PROGRAM_DIR "/FramewrightSetup"});
    ASSERT_TRUE(setup.waitForStarted(30000));
    ASSERT_TRUE(setup.waitForFinished(120000));
    qunsetenv("FW_TEST_INSTALL_TO");
    EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(setup.exitCode(), 3) << "not back on the destination page";
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().first().contains("\": File too large")) << messages().first().toStdString();
    EXPECT_EQ(filesBelow(dir), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Zintra Framewright Converter.desktop"));
    EXPECT_FALSE(fw::shell::RegistryStore().keyExists(kKey));
}
