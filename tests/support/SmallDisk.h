// Full-disk tests: a test runs its body again in a child copy of the test
// program, in a mount namespace of its own where one folder is a small tmpfs,
// so writes there fail with "No space left on device" while the rest of the
// machine sees nothing. That needs root (as in CI); elsewhere it is skipped.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fw::test {

// The small disk's folder inside the child run; empty in the ordinary run.
inline QString smallDiskFolder() { return qEnvironmentVariable("FW_SMALL_DISK"); }

// True in the child run, where the test's body goes on with
// smallDiskFolder() a tmpfs of `size` ("48k"). In the ordinary run it starts
// that child on `folder` (which must exist), reports the child's failures as
// this test's, and answers false: the caller returns.
inline bool runsOnSmallDisk(const QString& folder, const QString& size)
{
    if (!smallDiskFolder().isEmpty())
        return true;
    [&] {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small disk needs root";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FW_SMALL_DISK", folder);
        child.setProcessEnvironment(env);
        child.start("unshare", {"--mount", "--propagation", "private", "sh", "-c",
                                "mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" && shift 2 && exec \"$@\"", "sh", size,
                                folder, QCoreApplication::applicationFilePath(),
                                QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(child.waitForStarted(30000)) << "unshare could not be started";
        ASSERT_TRUE(child.waitForFinished(300000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << "the run on the small disk failed (its output is above)";
    }();
    return false;
}

} // namespace fw::test
