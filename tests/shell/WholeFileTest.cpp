/*
 * Checks that writeWholeFile replaces a file completely, or fails with a reason and leaves the old
 * content alone. One successful write sets the content that the failing cases must not disturb.
 */
#include "platform/shell/WholeFile.h"
#include "tests/shell/ShellTestHome.h"
#include "tests/support/FileSizeLimit.h"

using fw::shell::writeWholeFile;
using WholeFile = ShellTestHome;

TEST_F(WholeFile, IsWrittenWholeOrTheOldOneStays)
{
    const QString file = home + "/settings";
    writeFile(file, "old content");
    QString why;
    ASSERT_TRUE(writeWholeFile(file, QByteArray(3000, 'n'), &why, QFile::ReadOwner | QFile::WriteOwner))
        << why.toStdString();
    EXPECT_EQ(readFile(file), QByteArray(3000, 'n'));
    EXPECT_FALSE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther)); // as asked, not as created

    const struct {
        const char* what;
        QString path;
        // The first case writes 4096 bytes under a limit of 2048, so the write stops partway.
        rlim_t limit;
        QString why;
    } cases[] = {
        {"larger than a file may grow", file, 2048, "Cannot write \"" + file + "\": File too large"},
        {"into a missing folder", home + "/missing/settings", RLIM_INFINITY,
         "Cannot create \"" + home + "/missing/settings\": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop, so the old limit is back before the next case.
        const fw::test::FileSizeLimit limit(c.limit);
        // Keeps a message from the previous case from passing for this one.
        why.clear();
        EXPECT_FALSE(writeWholeFile(c.path, QByteArray(4096, 'x'), &why));
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(readFile(file), QByteArray(3000, 'n'));
    EXPECT_EQ(QDir(home).entryList(QDir::Files), QStringList{"settings"}); // no temporary file left
}
