/*
 * Checks the desktop entries written for programs, documents and web addresses, both as text and
 * through desktop-file-validate. Most tests write a target into the test's home, save or format an
 * entry for it, and look for exact lines; values with awkward characters are also read back. The
 * validator has to be installed, since its absence is reported as an error text and fails the
 * tests.
 */
#include "platform/shell/DesktopEntry.h"
#include "tests/shell/DesktopFileValidate.h"
#include "tests/shell/ShellTestHome.h"

#include <QProcess>

using namespace fw::shell;

using DesktopEntries = ShellTestHome;

TEST_F(DesktopEntries, AreValidForProgramsDocumentsAndWebAddresses)
{
    // Folder names that need quoting and escaping in an Exec line.
    const QString odd = home + "/Odd $folder \"quoted\" 100% back\\slash`tick";
    writeFile(odd + "/Framewright", "#!/bin/sh\n");
    // The program is marked executable and the help file below is not, as in a real installation.
    QFile::setPermissions(odd + "/Framewright", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(odd + "/Framewright HELP.CHM", "ITSF");
    const struct {
        QString target;
        const char* type;
    } cases[] = {
        {odd + "/Framewright", "Type=Application"},
        {odd + "/Framewright HELP.CHM", "Type=Application"},
        {"https://framewright.example.org/", "Type=Link"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Numbered names, entry0 to entry2, keep the cases from overwriting each other's entry.
        const QString file = home + QString("/entry%1.desktop").arg(i++);
        ASSERT_TRUE(saveDesktopEntry(file, {c.target, {}, targetFolder(c.target), {}}));
        EXPECT_EQ(desktopFileErrors(file), QString());
        const QString text = QString::fromUtf8(readFile(file));
        EXPECT_TRUE(text.contains(c.type)) << text.toStdString();
        EXPECT_TRUE(QFileInfo(file).isExecutable());
    }
}

TEST_F(DesktopEntries, QuoteTheCommandAndNameTheWorkingFolder)
{
    writeFile(home + "/a $b/Framewright", "x");
    QFile::setPermissions(home + "/a $b/Framewright", QFile::ReadOwner | QFile::ExeOwner);
    // Exec quoting escapes '$' inside the quotes; the string value then doubles the backslash.
    const QString text = desktopEntryText("Framewright", {home + "/a $b/Framewright", {}, home + "/a $b/", {}});
    // The file holds two backslashes before the '$'. Reading the string value turns "\\$" into
    // "\$", and undoing the Exec quoting turns that into "$", which gives the real folder name "a
    // $b".
    EXPECT_TRUE(text.contains("Exec=\"" + home + "/a \\\\$b/Framewright\"\n")) << text.toStdString();
    // Path is a plain string and not a command line, so it takes neither quotes nor an escape for
    // '$'.
    EXPECT_TRUE(text.contains("Path=" + home + "/a $b/\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Name=Framewright\n"));

    // A document is opened by the user's default application for it.
    const QString doc = desktopEntryText("Help", {"/opt/x/Framewright HELP.CHM", {}, "/opt/x/", {}});
    // Here xdg-open is the command and the document its quoted argument.
    EXPECT_TRUE(doc.contains("Exec=xdg-open \"/opt/x/Framewright HELP.CHM\"\n")) << doc.toStdString();
}

TEST_F(DesktopEntries, CarryIconCategoriesAndExtraKeysThatReadBack)
{
    writeFile(home + "/app/Framewright", "#!/bin/sh\n");
    QFile::setPermissions(home + "/app/Framewright", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ShellLink link{home + "/app/Framewright", "--help-viewer", home + "/app/", {}};
    link.icon = "zintra-framewright";
    link.categories = "AudioVideo;Video;";
    // A backslash and a tab cannot stand as they are in a string value, so this folder reads back
    // unchanged only if writing and reading agree on the escapes.
    const QString odd = home + "/odd\\folder\ttab /";
    link.extraKeys = {{"X-Zintra-InstallLocation", odd}};
    const QString file = home + "/Framewright.desktop";
    ASSERT_TRUE(saveDesktopEntry(file, link));
    EXPECT_EQ(desktopFileErrors(file), QString());
    const QString text = QString::fromUtf8(readFile(file));
    EXPECT_TRUE(text.contains("Icon=zintra-framewright\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Categories=AudioVideo;Video;\n")) << text.toStdString();
    // The quote closes the program's path: the arguments follow outside it, as given. Without MIME
    // types no file placeholder comes after them.
    EXPECT_TRUE(text.contains("\" --help-viewer\n")) << text.toStdString();
    EXPECT_EQ(desktopEntryValue(file, "X-Zintra-InstallLocation"), odd);
    EXPECT_EQ(desktopEntryValue(file, "Icon"), "zintra-framewright");
    // A missing key gives no value at all, which a caller can tell from an empty one.
    EXPECT_EQ(desktopEntryValue(file, "X-Missing"), std::nullopt);

    // Only the [Desktop Entry] group counts; a file too large to be an entry is not read.
    writeFile(home + "/other.desktop", "[Desktop Action x]\nX-Key=no\n[Desktop Entry]\nName=n\n");
    EXPECT_EQ(desktopEntryValue(home + "/other.desktop", "X-Key"), std::nullopt);
    // The key is in the right group and near the top, so only the file's size can keep it from
    // being found.
    writeFile(home + "/big.desktop", "[Desktop Entry]\nX-Key=yes\n" + QByteArray(70000, '#'));
    EXPECT_EQ(desktopEntryValue(home + "/big.desktop", "X-Key"), std::nullopt);
    EXPECT_EQ(desktopEntryValue(home + "/missing.desktop", "X-Key"), std::nullopt);

    // A web address: a link with an icon, no program categories.
    ShellLink web{"https://framewright.example.org/", {}, {}, {}};
    web.icon = "zintra-framewright";
    ASSERT_TRUE(saveDesktopEntry(home + "/web.desktop", web));
    EXPECT_EQ(desktopFileErrors(home + "/web.desktop"), QString());
}

TEST_F(DesktopEntries, ShowTheFileNameWithoutItsSuffix)
{
    const QString file = home + "/Zintra Framewright Converter on the Web.desktop";
    ASSERT_TRUE(saveDesktopEntry(file, {"https://framewright.example.org/", {}, {}, {}}));
    // Name comes from the file's own name less ".desktop", as the link itself carries no title.
    EXPECT_TRUE(readFile(file).contains("Name=Zintra Framewright Converter on the Web\n"));
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(saveDesktopEntry(home + "/missing/folder/x.desktop", {"https://a/", {}, {}, {}}));
}

TEST(TargetFolder, EndsAtTheLastSlashOrColon)
{
    EXPECT_EQ(targetFolder("/opt/Zintra Framewright Converter/Framewright"), "/opt/Zintra Framewright Converter/");
    // The last separator is the second slash of "//", so the host is cut off and the scheme stays.
    // A name with no separator, as below, has an empty folder.
    EXPECT_EQ(targetFolder("https://framewright.example.org"), "https://");
    EXPECT_EQ(targetFolder("plain"), "");
}

TEST_F(DesktopEntries, AProgramThatOpensVideosIsHandedTheFileAndListsItsTypes)
{
    writeFile(home + "/Framewright", "#!/bin/sh\n");
    QFile::setPermissions(home + "/Framewright", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = home + "/Framewright.desktop";
    // The last member lists the MIME types the program opens.
    ShellLink link{home + "/Framewright", {}, home + "/", {}, {"video/mp4", "video/x-matroska"}};
    ASSERT_TRUE(saveDesktopEntry(file, link));
    EXPECT_EQ(desktopFileErrors(file), QString());
    const QString text = QString::fromUtf8(readFile(file));
    // %f is where the launcher puts the file to open. It stands outside the quotes, because field
    // codes must not be used inside a quoted argument.
    EXPECT_TRUE(text.contains("Exec=\"" + home + "/Framewright\" %f\n")) << text.toStdString();
    // Each type in the list ends with a semicolon, the last one too.
    EXPECT_TRUE(text.contains("MimeType=video/mp4;video/x-matroska;\n")) << text.toStdString();
}
