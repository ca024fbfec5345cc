#include "TerminalHost.h"
#include "app/windows/RunFormHost.h"
#include "tests/generation/GenerationSupport.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/SureForm.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace fw;
using fw::test::BoxAnswerer;
namespace fs = std::filesystem;

namespace {

std::vector<char> bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(OutputWindowAndConverter, WriteTheSameBytesForTheSameChoices)
{
    sure_Form = new Tsure_Form;
    test::GrabbedClip g("sample.mp4", "sample.mp4", 1, 3, 4);
    ASSERT_TRUE(g.opened);
    g.clip.outputWidth = 240;
    g.clip.outputHeight = 135;

    struct Case { OutputFormat format; int colors; bool dither; };
    int runNumber = 0;
    for (const Case c : {Case{OutputFormat::AnimatedGif, 0, true}, Case{OutputFormat::AnimatedGif, 2, false},
                         Case{OutputFormat::Jpeg, 0, false}, Case{OutputFormat::Bmp, 0, false}}) {
        auto run = [&](GenerationHost& host, const std::string& folder) {
            OutputChoices choices;
            choices.format = c.format;
            choices.colorReduction = c.colors;
            choices.dither = c.dither;
            choices.toFolder = true;
            choices.folder = g.dir.file(folder);
            return g.generate(host, choices).written;
        };
        const std::string n = std::to_string(runNumber++);
        QWidget window;
        window.resize(476, 640);
        window.show();
        QProgressBar gauge(&window);
        TRunFormHost windowHost(&window, &gauge);
        int maximum = -1;
        QObject::connect(&gauge, &QProgressBar::valueChanged, [&](int v) { maximum = std::max(maximum, v); });
        BoxAnswerer answerer(&Tsure_Form::cancel_button);  // the finish question: don't open the folder
        const auto fromWindow = run(windowHost, "window" + n);
        EXPECT_EQ(answerer.texts, std::vector<std::string>{kFinishText});
        EXPECT_FALSE(sure_Form->isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_GT(maximum, 0);

        cli::TerminalHost terminalHost(cli::OverwritePolicy::No, true);
        const auto fromTerminal = run(terminalHost, "terminal" + n);

        ASSERT_FALSE(fromWindow.empty());
        ASSERT_EQ(fromWindow.size(), fromTerminal.size());
        for (size_t i = 0; i < fromWindow.size(); ++i) {
            EXPECT_EQ(fs::path(fromWindow[i]).filename(), fs::path(fromTerminal[i]).filename());
            EXPECT_EQ(bytes(fromWindow[i]), bytes(fromTerminal[i])) << fromWindow[i];
        }
    }
    delete sure_Form;
    sure_Form = nullptr;
}

TEST(OutputWindowAndConverter, WindowAnswersTheOverwriteQuestionThroughTheMessageBox)
{
    sure_Form = new Tsure_Form;
    test::GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 2, 1);
    ASSERT_TRUE(g.opened);
    std::ofstream(g.dir.file("clip.gif")) << "old";

    QWidget window;
    window.show();
    TRunFormHost host(&window, nullptr);
    BoxAnswerer answerer(&Tsure_Form::NO_button);
    OutputChoices choices;
    const GenerationSummary summary = g.generate(host, choices);
    EXPECT_EQ(answerer.texts, std::vector<std::string>{std::string("clip.gif\r") + kOverwriteText});
    EXPECT_EQ(summary.skipped, 1);
    EXPECT_TRUE(summary.written.empty());
    EXPECT_EQ(fs::file_size(g.dir.file("clip.gif")), 3u);
    delete sure_Form;
    sure_Form = nullptr;
}
