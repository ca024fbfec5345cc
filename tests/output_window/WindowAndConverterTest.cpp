#include "OutputWindowSupport.h"

#include "tests/support/RunCommand.h"

#include <functional>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

TEST_F(OutputWindowTest, WritesTheSameBytesAsTheConverterForTheSameChoices)
{
    struct Case {
        const char* name;
        std::function<void(TRUN_FORM&, ClipState&)> chooseInWindow;
        const char* converterOptions;
    };
    const Case cases[] = {
        {"animated GIF, best quality", [](TRUN_FORM&, ClipState&) {}, ""},
        {"animated GIF, fixed palette without dither",
         [](TRUN_FORM& w, ClipState&) {
             choose(w.ComboBox2, 2);  // "Netscape 216 Colors"
             click(w.DitherColor);
             choose(w.ani_delay1, 1);  // "0.05 Sec."
             choose(w.CycleTimes, 1);  // "5 Times"
         },
         "--colors netscape216 --no-dither --delay 0.05 --cycle 5"},
        {"JPEG",
         [](TRUN_FORM& w, ClipState&) {
             choose(w.ComboBox1, 2);
             w.jpeg_quality->setValue(65);
         },
         "--format jpeg --jpeg-quality 65"},
        {"TV wall PNG",
         [](TRUN_FORM& w, ClipState& clip) {
             choose(w.ComboBox1, 7);
             clip.wallLayout = WallLayout::TVWall;
             clip.wallRows = 2;
             clip.wallCols = 3;
             clip.wallSpace = 4;
         },
         "--format png --rows 2 --cols 3 --space 4"},
    };
    for (const Case& c : cases) {
        GrabbedClip g("sample.mp4", "sample.mp4", 1, 3, 4);
        ASSERT_TRUE(g.opened);
        g.clip.outputWidth = 240;
        g.clip.outputHeight = 135;
        TRUN_FORM& w = openOn(g);
        c.chooseInWindow(w, g.clip);
        click(w.RadioButton2);
        w.Edit1->setText(QString::fromStdString(g.dir.file("window")));
        BoxAnswerer finish(&Tsure_Form::cancel_button);
        click(w.VekButton1);
        ASSERT_EQ(finish.texts, std::vector<std::string>{kFinishText}) << c.name;

        const std::string command = std::string(FW_BIN_DIR) + "/framewright-cli convert " +
                                    quoted(g.dir.file("sample.mp4")) +
                                    " --start 1 --end 3 --ips 4 --width 240 --height 135 --quiet --yes --out-dir " +
                                    quoted(g.dir.file("converter")) + " " + c.converterOptions;
        runCommand(command);

        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(g.dir.file("window")))
            written.push_back(entry.path().filename());
        std::sort(written.begin(), written.end());
        ASSERT_FALSE(written.empty()) << c.name;
        for (const fs::path& name : written) {
            const auto fromConverter = readFile(g.dir.file("converter") + "/" + name.string());
            ASSERT_FALSE(fromConverter.empty()) << c.name << ": the converter wrote no " << name;
            EXPECT_TRUE(readFile(g.dir.file("window") + "/" + name.string()) == fromConverter)
                << c.name << ": " << name;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(g.dir.file("converter")), {}), std::ssize(written)) << c.name;
    }
}
