#include "ui/ChmFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// A help file whose directory pages lead round in a circle made the reader
// loop for ever, and one declaring a compression window or block length of
// zero, a window the decompressor does not take, or control data in a
// section that does not exist, ended the program; they are refused as
// damaged, and a sound one still reads.
TEST(ChmFile, DamagedFilesAreRefusedAndASoundOneReads)
{
    const QString corpus = FW_SOURCE_DIR "/fuzz/corpus/help_file/";
    for (const char* damaged :
         {"listing-links-to-itself.chm", "index-leads-round.chm", "control-data-window-zero.chm",
          "control-data-window-unsupported.chm", "reset-table-block-length-zero.chm", "huge-block-length.chm",
          "control-data-in-no-section.chm"}) {
        const fw::ui::ChmFile help(corpus + damaged);
        EXPECT_FALSE(help.isOpen()) << damaged;
        EXPECT_TRUE(help.objects().isEmpty()) << damaged;
    }
    const fw::ui::ChmFile help(corpus + "help.chm");
    ASSERT_TRUE(help.isOpen());
    EXPECT_FALSE(help.topics().empty());
    EXPECT_FALSE(help.read(help.homePage()).isEmpty());
}

// The program's own help file, compiled by chmcmd from help/: every page reads
// back as its source, and the table of contents and first page are the ones
// the sources name.
TEST(ChmFile, TheBuiltHelpFileReadsAsItsSources)
{
    const fw::ui::ChmFile help(FW_BIN_DIR "/Framewright Help.CHM");
    ASSERT_TRUE(help.isOpen());
    const QDir sources(FW_SOURCE_DIR "/help");
    const QStringList pages = sources.entryList({"*.html", "*.css"}, QDir::Files);
    ASSERT_GE(pages.size(), 8);
    for (const QString& page : pages) {
        QFile source(sources.filePath(page));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_EQ(help.read("/" + page), source.readAll()) << page.toStdString();
    }
    EXPECT_EQ(help.homePage(), "/index.html");

    // The contents file's entries: name, page and depth of nesting, in order.
    QFile contents(sources.filePath("contents.hhc"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString hhc = QString::fromUtf8(contents.readAll());
    const QRegularExpression entry(R"re(<param name="Name" value="([^"]*)">\s*<param name="Local" value="([^"]*)">)re");
    QStringList expected, read;
    for (auto match = entry.globalMatch(hhc); match.hasNext();) {
        const auto m = match.next();
        const QString before = hhc.left(m.capturedStart());
        const qsizetype depth = before.count("<UL>") - before.count("</UL>") - 1;
        expected << QString("%1 /%2 %3").arg(m.captured(1), m.captured(2)).arg(depth);
    }
    for (const auto& topic : help.topics())
        read << QString("%1 %2 %3").arg(topic.name, topic.local).arg(topic.depth);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(expected.size(), 9);
}
