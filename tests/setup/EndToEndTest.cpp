// The built programs for real: the wizard installs the payload built into the
// installer, then the installed uninstaller runs as two processes.
#include "PayloadFiles.h"
#include "platform/decoder/LibAV.h"
#include "platform/shell/ProcessList.h"
#include "platform/shell/RegistryStore.h"
#include "setup/payload/EmbeddedPayload.h"
#include "tests/setup/SetupTestHome.h"
#include "tests/shell/DesktopFileValidate.h"
#include "tests/setup/WizardDriver.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using fw::install::kPayloadTargets;
using fw::install::TSetupForm;

namespace {

const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
const QString kQuestion =
    "Tip\tAre you sure you want to completely remove Zintra Framewright and all of it's components?";
const QString kGoodbye = "Tip\tZintra Framewright was successfully removed from your computer.";

bool framewrightRunning()
{
    for (const QString& name : fw::shell::runningExecutableNames())
        if (name.contains("Framewright"))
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
        dir = home + "/Programs/Zintra Framewright Converter/";
    }

    // Runs stage one of the installed uninstaller and waits for it to end.
    void runUninstaller(const QString& program)
    {
        QProcess p;
        // The detached second stage inherits these channels: they must outlive this QProcess.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program, {});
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
    TSetupForm form(&fw::install::embeddedPayload);
    form.show();
    wizard::walkToReady(form, dir, true);
    wizard::click(form.Install4);
    ASSERT_EQ(form.currentPage(), form.Panel6) << messages().join('\n').toStdString();

    // Byte for byte what the build made, and carried inside the installer itself.
    const QByteArray installer = readFile(FW_BIN_DIR "/FramewrightSetup");
    ASSERT_FALSE(installer.isEmpty());
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(kPayloadTargets[n - 1].path);
        const QByteArray built = readFile(kPayloadFiles[n - 1]);
        EXPECT_EQ(readFile(dir + kPayloadTargets[n - 1].path), built);
        ASSERT_FALSE(built.isEmpty());
        EXPECT_GE(installer.indexOf(built), 0);
    }
    EXPECT_TRUE(QFileInfo(dir + "LibAV").isDir());

    QStringList listed = QString::fromUtf8(readFile(dir + "Uninstall.txt")).split("\r\n");
    ASSERT_EQ(listed.takeLast(), "");
    EXPECT_EQ(listed.size(), 19);
    for (const QString& link : listed.filter(".desktop"))
        EXPECT_EQ(desktopFileErrors(link), QString()) << link.toStdString();
    EXPECT_EQ(fw::shell::RegistryStore().values(kKey).size(), 8);

    // Files of the user's that no list names.
    const QStringList unlisted = {dir + "my notes.txt", dir + "LibAV/extra.so.1", home + "/Desktop/other.desktop",
                                  home + "/.local/share/applications/other.desktop"};
    for (const QString& file : unlisted)
        writeFile(file, "mine");

    ASSERT_TRUE(QTest::qWaitFor([] { return !framewrightRunning(); }, 120000)) << "another Framewright is running";
    runUninstaller(dir + "purge0000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().contains(kGoodbye); }, 60000)) << messages().join('\n').toStdString();
    EXPECT_EQ(messages(), (QStringList{kQuestion, kGoodbye}));

    for (const QString& path : listed.mid(1))
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/.local/share/applications/Zintra Framewright Converter"));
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

TEST_F(EndToEnd, StageOneRemovesNothingWhenRefusedOrWhileTheProgramRuns)
{
    // An installed uninstaller with its list.
    writeFile(dir + "purge0000", readFile(FW_BIN_DIR "/purge0000"));
    QFile::setPermissions(dir + "purge0000", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(dir + "Framewright", "x");
    writeFile(dir + "Uninstall.txt", QFile::encodeName("Zintra Pixmill Uninstall\r\n" + dir + "Framewright\r\n"));

    const QString running = QString("Tip\tFramewright Runing") + QChar(0xFF0C) + "Can't Uninstall!";
    const struct {
        const char* what;
        const char* answer;
        bool programRuns;
        QStringList shown;
    } cases[] = {
        {"answered No", "No", false, {kQuestion}},
        {"main program running", "Yes", true, {kQuestion, running}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(messageLog);
        qputenv("FW_TEST_ANSWER", c.answer);
        QProcess program; // a stand-in for the main program: sleep under its name
        if (c.programRuns) {
            QDir().mkpath(home + "/run");
            QFile::copy("/bin/sleep", home + "/run/Framewright");
            program.start(home + "/run/Framewright", {"60"});
            ASSERT_TRUE(program.waitForStarted());
        }
        runUninstaller(dir + "purge0000");
        EXPECT_EQ(messages(), c.shown);
        EXPECT_TRUE(QFileInfo::exists(dir + "Framewright"));
        EXPECT_TRUE(temporaryCopies().isEmpty());
        program.kill();
        program.waitForFinished();
    }
}

TEST_F(EndToEnd, TheInstalledProgramFindsItsLibrariesAndHelpAndStartsInItsFolder)
{
    TSetupForm form(&fw::install::embeddedPayload);
    form.show();
    wizard::walkToReady(form, dir, false);
    wizard::click(form.Install4);
    ASSERT_EQ(form.currentPage(), form.Panel6) << messages().join('\n').toStdString();

    // The decoder binds the installed FFmpeg libraries, not the build's.
    std::string error;
    ASSERT_TRUE(fw::libav::load((dir + "LibAV").toStdString(), &error)) << error;
    const QByteArray maps = readFile("/proc/self/maps");
    EXPECT_TRUE(maps.contains(QFile::encodeName(dir + "LibAV/libavcodec.so.59"))) << "not mapped from the install";
    // The help file is a compiled HTML help file, found whatever its letter case.
    EXPECT_TRUE(readFile(dir + "Framewright HELP.CHM").startsWith("ITSF"));

    // Finish starts the installed program in its own folder.
    ASSERT_TRUE(form.CheckBox3->isChecked());
    wizard::click(form.Finish6);
    const QString program = dir + "Framewright";
    qint64 pid = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs))
            if (QFile::symLinkTarget("/proc/" + entry + "/exe") == program)
                pid = entry.toLongLong();
        return pid != 0;
    }, 30000));
    EXPECT_EQ(QFile::symLinkTarget(QString("/proc/%1/cwd").arg(pid)) + '/', dir);
    QTest::qWait(2000);
    EXPECT_TRUE(QFileInfo::exists(QString("/proc/%1/exe").arg(pid))) << "the program ended at start";
    ::kill(pid_t(pid), SIGTERM);
}
