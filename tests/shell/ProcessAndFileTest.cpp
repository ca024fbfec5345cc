/*
 * Checks the small system services against real processes: the list of running program files,
 * detached starts and the administrator test. Programs are made inside the test's home, so their
 * paths cannot be confused with others on the machine.
 */
#include "platform/shell/Administrator.h"
#include "platform/shell/ProcessList.h"
#include "platform/shell/ProgramStart.h"
#include "tests/shell/ShellTestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <unistd.h>

using namespace fw::shell;

using ShellServices = ShellTestHome;

TEST_F(ShellServices, ProcessListNamesProgramFilesNotProcessNames)
{
    // A program under a name of our choosing (a copy of sleep), started
    // through a symbolic link: the list names the file itself.
    const QString program = home + "/real/FramewrightProbe";
    QDir().mkpath(home + "/real");
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    ASSERT_TRUE(QFile::link(home + "/real", home + "/linked"));
    QProcess p;
    p.start(home + "/linked/FramewrightProbe", {"30"});
    ASSERT_TRUE(p.waitForStarted());
    const QStringList files = runningProgramFiles();
    // The canonical path has "linked" resolved to "real", matching the file that actually runs.
    EXPECT_TRUE(files.contains(QFileInfo(program).canonicalFilePath()));
    EXPECT_FALSE(files.contains("FramewrightProbe"));
    char self[4096] = {};
    // readlink adds no terminating zero; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_TRUE(files.contains(QString::fromLocal8Bit(self)));
    p.kill();
    p.waitForFinished();
}

TEST_F(ShellServices, DetachedProgramsRunInTheirOwnFolder)
{
    const QString folder = home + "/app dir";
    writeFile(folder + "/prog", "#!/bin/sh\npwd > \"$HOME/where\"\n");
    QFile::setPermissions(folder + "/prog", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(startDetached(folder + "/prog"));
    // The file appears before its line is written: wait for the whole line.
    const QByteArray expected = QFile::encodeName(folder) + "\n";
    QElapsedTimer t;
    t.start();
    while (readFile(home + "/where") != expected && t.elapsed() < 60000)
        QThread::msleep(20);
    EXPECT_EQ(readFile(home + "/where"), expected);
    // A program that does not exist is reported as a failed start.
    EXPECT_FALSE(startDetached(home + "/missing"));
}

TEST(Administrator, TheSuperuserIsAnAdministrator)
{
    // Only a run as the superuser can check this; for other users nothing is claimed.
    if (geteuid() == 0)
        EXPECT_TRUE(UserIsAdmin());
    EXPECT_FALSE(IsWindows64());
}
