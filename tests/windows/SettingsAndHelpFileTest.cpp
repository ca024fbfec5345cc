/*
 * Checks how the program reads its home page and support address from Setup.ini, and how it finds
 * its data folder and help file. Each case builds its own temporary folder, writes the files it
 * needs and compares the result with what lies on disk, so no case sees another's files. The
 * folder paths handed to the program's functions end in a slash.
 */
#include "app/core/ProgramFolder.h"
#include "app/windows/HelpFile.h"
#include "app/windows/ProductAddresses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The file is opened without the Text flag, so line ends reach the disk unchanged. A failed ASSERT
// leaves only this helper: the calling test is marked as failed but runs on.
void write(const QString& pathEdit, const QByteArray& bytes)
{
    QFile file(pathEdit);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString& pathEdit)
{
    QFile file(pathEdit);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(ProductAddresses, ReadOnlyTheirOwnKeysAndKeepDefaultsForMissingOnes)
{
    const fw::ProductAddresses defaults;
    struct Case { const char* name; QByteArray ini; QString home; QString mail; };
    // A default-made ini is a null array and means that no file is written at all. The last entry
    // gives its length of 10 because its first byte is zero, where a plain string would end.
    const Case cases[] = {
        {"no file", {}, defaults.homePage, defaults.supportEmail},
        {"both keys", "[Setup]\r\nHomePage=https://example.net/fw\r\nSupportEmail=fw@example.net\r\n",
         "https://example.net/fw", "fw@example.net"},
        {"only output keys", "[Setup]\r\nFormat=2\r\nQuality=80\r\n", defaults.homePage, defaults.supportEmail},
        {"empty value", "[Setup]\nHomePage=\nSupportEmail=x@example.net\n", defaults.homePage, "x@example.net"},
        {"other section", "[Other]\nHomePage=https://wrong.example\n", defaults.homePage, defaults.supportEmail},
        {"not an ini file", QByteArray("\x00\xff\x13garbage", 10), defaults.homePage, defaults.supportEmail},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Setup.ini"));
        if (!c.ini.isNull())
            write(ini, c.ini);
        // Each key falls back on its own: with an empty HomePage the default page stays, while the
        // SupportEmail beside it is still taken.
        const auto got = fw::ProductAddresses::fromSetupIni(dir.path() + QLatin1Char('/'));
        EXPECT_EQ(got.homePage, c.home) << c.name;
        EXPECT_EQ(got.supportEmail, c.mail) << c.name;
        // The file is left exactly as it was.
        if (!c.ini.isNull())
            EXPECT_EQ(read(ini), c.ini) << c.name;
        else
            EXPECT_FALSE(QFile::exists(ini)) << c.name;
    }
}

TEST(HelpFile, IsFoundWhateverTheLetterCase)
{
    struct Case { const char* present; bool found; };
    for (const Case& c : {Case{"Framewright Help.CHM", true}, Case{"Framewright HELP.CHM", true},
                          Case{"framewright help.chm", true}, Case{"Framewright Help.CHM.bak", false},
                          Case{"Other.CHM", false}}) {
        QTemporaryDir dir;
        write(dir.filePath(QLatin1String(c.present)), "ITSF");
        const QString found = fw::findHelpFile(dir.path() + QLatin1Char('/'));
        // The path must come back in the letter case the file has on disk. The .bak case shows
        // that the whole name has to match, not just its beginning.
        if (c.found)
            EXPECT_EQ(found, dir.filePath(QLatin1String(c.present))) << c.present;
        else
            EXPECT_TRUE(found.isEmpty()) << c.present;
    }
}

// The installer puts the help file beside the program; a package puts the
// program in PREFIX/bin and the help file in PREFIX/share/framewright.
TEST(HelpFile, IsFoundInTheFolderOfTheProgramsLayout)
{
    for (const bool packaged : {false, true}) {
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("usr/bin/"));
        const QString share = dir.filePath(QStringLiteral("usr/share/framewright/"));
        ASSERT_TRUE(QDir().mkpath(bin));
        // The bin path is the same in both passes, so the share folder's presence on disk is what
        // decides which folder dataFolder returns.
        if (packaged)
            ASSERT_TRUE(QDir().mkpath(share));
        const QString data = QString::fromStdString(fw::dataFolder(bin.toStdString()));
        EXPECT_EQ(data, packaged ? share : bin) << packaged;
        EXPECT_EQ(fw::packagedDataFolder(bin.toStdString()).empty(), !packaged);
        write(data + QStringLiteral("Framewright HELP.CHM"), "ITSF");
        EXPECT_EQ(fw::findHelpFile(data), data + QStringLiteral("Framewright HELP.CHM")) << packaged;
    }
}

} // namespace
