/*
 * Checks that a pinned file can be removed only while the path still leads to the very file that
 * was pinned. Each test builds an installation next to an outside folder with files of the same
 * names, so that a removal that followed a link would destroy a "precious" file and be noticed.
 * The order is always pin, then perhaps a swap, then remove.
 */
#include "platform/shell/FileDelete.h"
#include "tests/shell/ShellTestHome.h"

#include <QDir>

#include <functional>

using fw::shell::PinnedFile;

class PinnedFiles : public ShellTestHome {
protected:
    void SetUp() override
    {
        ShellTestHome::SetUp();
        makeTree(home);
    }

    // An installation and an outside folder holding files of the same names.
    void makeTree(const QString& root)
    {
        // Points both members at the new tree. The swaps below read them when they run, so they
        // act on the tree made last.
        app = root + "/app/";
        outside = root + "/outside/";
        writeFile(app + "LibAV/libavutil.so.57", "ours");
        writeFile(app + "Framewright", "ours");
        writeFile(outside + "libavutil.so.57", "precious");
        writeFile(outside + "Framewright", "precious");
    }

    // Puts a link to the outside folder where `path` (without a trailing '/') is.
    void swapForLink(const QString& path)
    {
        // The original is moved aside and not deleted, which frees its name for the link.
        ASSERT_TRUE(QDir().rename(path, path + ".moved"));
        // `outside` ends in a slash, which is cut off for the link's target.
        ASSERT_TRUE(QFile::link(outside.chopped(1), path));
    }

    QString app, outside;
};

TEST_F(PinnedFiles, RemovesFilesAndLinksButNeverFoldersOrWhatLiesBehindALink)
{
    writeFile(home + "/target", "precious");
    ASSERT_TRUE(QFile::link(home + "/target", app + "link"));
    ASSERT_TRUE(QFile::link(outside.chopped(1), app + "linked folder"));

    const auto file = PinnedFile::pin(app, app + "LibAV/libavutil.so.57");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), app + "LibAV/libavutil.so.57");
    EXPECT_TRUE(file->remove());
    EXPECT_FALSE(QFileInfo::exists(app + "LibAV/libavutil.so.57"));
    // Removing twice is no error: the wanted state is already reached.
    EXPECT_TRUE(file->remove()) << "gone already counts as removed";

    const auto link = PinnedFile::pin(app, app + "link");
    ASSERT_TRUE(link);
    // The link itself goes, and its target stays.
    EXPECT_TRUE(link->remove());
    EXPECT_FALSE(QFileInfo(app + "link").isSymLink());
    EXPECT_EQ(readFile(home + "/target"), "precious");

    // Refused in turn: a folder, a missing file, a file reached through a linked folder, a path
    // with ".." even though it ends inside the installation, and a file outside it.
    for (const QString& refused : {app + "LibAV", app + "missing", app + "linked folder/Framewright",
                                   app + "LibAV/../Framewright", home + "/target"})
        EXPECT_FALSE(PinnedFile::pin(app, refused)) << refused.toStdString();
    EXPECT_EQ(readFile(outside + "Framewright"), "precious");
}

// What is planned is pinned: whatever takes a place on the way between the
// plan and the removal is left alone, and the removal says so.
TEST_F(PinnedFiles, ASwapBetweenPlanAndRemovalRemovesNothingOutside)
{
    const struct {
        const char* what;
        QString path;
        std::function<void()> swap;
    } cases[] = {
        {"its folder becomes a link", "LibAV/libavutil.so.57", [this] { swapForLink(app + "LibAV"); }},
        {"its folder becomes another folder", "LibAV/libavutil.so.57",
         [this] {
             ASSERT_TRUE(QDir().rename(app + "LibAV", app + "LibAV.moved"));
             writeFile(app + "LibAV/libavutil.so.57", "someone else's");
         }},
        {"the install folder becomes a link", "Framewright", [this] { swapForLink(app.chopped(1)); }},
        {"the file becomes another file", "Framewright",
         [this] {
             ASSERT_TRUE(QFile::rename(app + "Framewright", app + "Framewright.moved"));
             writeFile(app + "Framewright", "someone else's");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A tree for each case, named after it, since a swap leaves links and moved folders
        // behind.
        makeTree(home + "/" + c.what);
        // The pin has to come before the swap, as it records what the path leads to now.
        const auto file = PinnedFile::pin(app, app + c.path);
        ASSERT_TRUE(file);
        c.swap();
        EXPECT_FALSE(file->remove());
        // What took the place must survive. In the first case this path now leads through the link
        // to outside/libavutil.so.57, so the file has to exist there still.
        EXPECT_TRUE(QFileInfo::exists(app + c.path));
        EXPECT_EQ(readFile(outside + "libavutil.so.57"), "precious");
        EXPECT_EQ(readFile(outside + "Framewright"), "precious");
    }
}
