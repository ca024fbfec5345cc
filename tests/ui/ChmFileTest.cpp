#include "ui/ChmFile.h"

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
