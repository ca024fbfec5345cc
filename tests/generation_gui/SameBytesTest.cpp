/*
 * Drives the same generation by two routes, the output window's host and the built command-line
 * converter, and compares the files they write byte for byte. A second test sends the overwrite
 * question through the window's message box and answers no. Both tests create the shared
 * messageBox before anything can ask a question, let a BoxAnswerer reply while generation runs,
 * and delete the box and reset the pointer at the end.
 */
#include "app/windows/OutputWindowHost.h"
#include "tests/generation/GenerationSupport.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace fw;
using fw::test::BoxAnswerer;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// vector.
std::vector<char> bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(OutputWindowAndConverter, WriteTheSameBytesForTheSameChoices)
{
    messageBox = new MessageBox;
    test::GrabbedClip g("sample.mp4", "sample.mp4", 1, 3, 4);
    ASSERT_TRUE(g.opened);
    g.clip.outputWidth = 240;
    g.clip.outputHeight = 135;

    // The window's generation, and the built converter given the same choices on its command line.
    struct Case { OutputFormat format; int colors; bool dither; const char* options; };
    // Numbers the output folders (window0, terminal0, window1 and so on), so the directory listing
    // of one case never picks up files of another.
    int runNumber = 0;
    // The first case passes no options, so it also pins the converter's defaults to an animated
    // GIF with reduction 0 and dithering. In the second, reduction 2 has to mean the same as
    // netscape216 on the command line.
    for (const Case c : {Case{OutputFormat::AnimatedGif, 0, true, ""},
                         Case{OutputFormat::AnimatedGif, 2, false, "--colors netscape216 --no-dither"},
                         Case{OutputFormat::Jpeg, 0, false, "--format jpeg"},
                         Case{OutputFormat::Bmp, 0, false, "--format bmp"}}) {
        SCOPED_TRACE(c.options);
        const std::string n = std::to_string(runNumber++);
        QWidget window;
        window.resize(476, 640);
        window.show();
        QProgressBar gauge(&window);
        OutputWindowHost windowHost(&window, &gauge);
        int maximum = -1;
        // Records the highest value while generation runs, since the gauge's value afterwards
        // would not show that it moved. Starting at -1 lets a gauge that never changes fail the
        // check for more than 0.
        QObject::connect(&gauge, &QProgressBar::valueChanged, [&](int v) { maximum = std::max(maximum, v); });
        BoxAnswerer answerer(&MessageBox::cancelButton);  // the finish question: don't open the folder
        OutputChoices choices;
        choices.format = c.format;
        choices.colorReduction = c.colors;
        choices.dither = c.dither;
        choices.toFolder = true;
        choices.folder = g.dir.file("window" + n);
        const auto fromWindow = g.generate(windowHost, choices).written;
        EXPECT_EQ(answerer.texts, std::vector<std::string>{kFinishText});
        EXPECT_FALSE(messageBox->isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_GT(maximum, 0);

        const std::string terminal = g.dir.file("terminal" + n);
        const test::ConverterRun run = test::runConverter(
            "convert " + test::quoted(g.dir.file("sample.mp4")) + " --start 1 --end 3 --ips 4 --width 240 --height 135 --yes --quiet " +
            c.options + " --out-dir " + test::quoted(terminal));
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> fromTerminal;
        for (const auto& entry : fs::directory_iterator(terminal))
            fromTerminal.push_back(entry.path().string());
        // A directory listing comes in no fixed order. Sorting by name lines the files up with the
        // window's list, which has to be in name order already for the pairs below to match.
        std::sort(fromTerminal.begin(), fromTerminal.end());

        // Two empty lists would agree with each other, so at least one file is required first.
        ASSERT_FALSE(fromWindow.empty());
        ASSERT_EQ(fromWindow.size(), fromTerminal.size());
        for (size_t i = 0; i < fromWindow.size(); ++i) {
            EXPECT_EQ(fs::path(fromWindow[i]).filename(), fs::path(fromTerminal[i]).filename());
            EXPECT_EQ(bytes(fromWindow[i]), bytes(fromTerminal[i])) << fromWindow[i];
        }
    }
    delete messageBox;
    messageBox = nullptr;
}

TEST(OutputWindowAndConverter, WindowAnswersTheOverwriteQuestionThroughTheMessageBox)
{
    messageBox = new MessageBox;
    test::GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 2, 1);
    ASSERT_TRUE(g.opened);
    // The temporary stream closes at the end of this statement, so the three bytes are on disk
    // before generation looks for the file. A size of 3 at the end shows that it was left alone.
    std::ofstream(g.dir.file("clip.gif")) << "old";

    QWidget window;
    window.show();
    OutputWindowHost host(&window, nullptr);
    BoxAnswerer answerer(&MessageBox::noButton);
    OutputChoices choices;
    const GenerationSummary summary = g.generate(host, choices);
    EXPECT_EQ(answerer.texts, std::vector<std::string>{std::string("clip.gif\r") + kOverwriteText});
    EXPECT_EQ(summary.skipped, 1);
    EXPECT_TRUE(summary.written.empty());
    EXPECT_EQ(fs::file_size(g.dir.file("clip.gif")), 3u);
    delete messageBox;
    messageBox = nullptr;
}
