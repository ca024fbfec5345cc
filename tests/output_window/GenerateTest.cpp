#include "OutputWindowSupport.h"

#include "app/core/Generation.h"

#include <QProgressBar>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Presses `button` once the run has processed its first frame.
void pressDuringTheRun(TRUN_FORM& w, QWidget* button)
{
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(w.Gauge1, &QProgressBar::valueChanged, &w, [&w, button, pressed](int value) {
        if (value >= 1 && !*pressed && w.generationBusy()) {
            *pressed = true;
            click(button);
        }
    });
}

}  // namespace

TEST_F(OutputWindowTest, GenerateWritesTheStillsIntoTheChosenFolder)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    TRUN_FORM& w = openOn(g);
    click(w.RadioButton2);
    const std::string out = g.dir.file("stills");
    w.Edit1->setText(QString::fromStdString(out));
    choose(w.ComboBox1, 2);  // JPEG
    BoxAnswerer finish(&Tsure_Form::cancel_button);
    click(w.VekButton1);
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i)
        expected.push_back("clip" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg");
    EXPECT_EQ(filesIn(out), expected);
    EXPECT_EQ(finish.texts, std::vector<std::string>{kFinishText});
    EXPECT_EQ(w.Gauge1->value(), 11);
    EXPECT_FALSE(w.generationBusy());
    EXPECT_TRUE(w.isEnabled());
    // Generation leaves the preview paused.
    EXPECT_FALSE(w.Timer2.isActive());
    EXPECT_TRUE(w.VekButton7->isEnabled());
    EXPECT_FALSE(w.VekButton8->isEnabled());
    EXPECT_EQ(w.settingsWritten(), appDir + "Setup.ini");
}

TEST_F(OutputWindowTest, AnEmptyFolderFieldAsksForAFolderAndWritesNothing)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 1, 3, 1);
    TRUN_FORM& w = openOn(g);
    click(w.RadioButton2);
    BoxAnswerer ok(&Tsure_Form::OK_button);
    click(w.VekButton1);
    EXPECT_EQ(ok.texts, std::vector<std::string>{kSelectFolderText});
    EXPECT_EQ(filesIn(g.dir.path().string()), std::vector<std::string>{"clip.mp4"});
    EXPECT_FALSE(w.generationBusy());
}

TEST_F(OutputWindowTest, GenerateOrCloseDuringARunStopsItAndKeepsWhatWasWritten)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    for (const bool byClose : {false, true}) {
        TRUN_FORM& w = openOn(g);
        click(w.RadioButton2);
        const std::string out = g.dir.file(byClose ? "closed" : "generated");
        w.Edit1->setText(QString::fromStdString(out));
        choose(w.ComboBox1, 3);  // BMP
        BoxAnswerer questions(&Tsure_Form::cancel_button);
        pressDuringTheRun(w, byClose ? static_cast<QWidget*>(w.VekButton2) : w.VekButton1);
        click(w.VekButton1);
        const auto written = filesIn(out);
        EXPECT_GE(written.size(), 1u) << byClose;
        EXPECT_LT(written.size(), 11u) << byClose;
        EXPECT_TRUE(questions.texts.empty()) << byClose;
        EXPECT_FALSE(w.generationBusy());
        EXPECT_TRUE(w.isVisible()) << "a close during a run only stops it";
        EXPECT_TRUE(w.isEnabled());
        // The window is ready for a new run, and closes now.
        click(w.VekButton2);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(OutputWindowTest, StoppedGifLeavesNoFile)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    TRUN_FORM& w = openOn(g);
    BoxAnswerer questions(&Tsure_Form::cancel_button);
    pressDuringTheRun(w, w.VekButton1);
    click(w.VekButton1);
    EXPECT_FALSE(fs::exists(g.dir.file("clip.gif")));
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(OutputWindowTest, TrimmedSelectionWritesExactlyItsFrames)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    TRUN_FORM& w = openOn(g);
    for (int i = 0; i < 3; ++i)
        click(w.VekButton3);  // three from the pre-roll
    click(w.VekButton6);      // two off the end
    click(w.VekButton6);
    ASSERT_EQ(w.Label17->text(), "Total 12 frames.");
    choose(w.ComboBox2, 1);  // "Windows 256 Colors"
    w.DitherColor->setChecked(false);
    w.ani_delay->setText("abc");
    BoxAnswerer finish(&Tsure_Form::cancel_button);
    click(w.VekButton1);
    EXPECT_EQ(w.ani_delay->text(), "0.1");

    const auto gif = gif::test::DecodeWithGiflib(readFile(g.dir.file("clip.gif")));
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 12u);
    EXPECT_EQ(gif.frames[0].delay, 10);
    const auto screens = gif::test::Composite(gif);
    auto frameNumber = [&](size_t i) {
        return counterValue([&](int x, int y) { return screens[i][size_t(y * gif.width + x)]; }, gif.width,
                            gif.height);
    };
    // Records 2 to 13 were chosen: frames 125 + 25 x record.
    EXPECT_EQ(frameNumber(0), 125 + 25 * 2);
    EXPECT_EQ(frameNumber(11), 125 + 25 * 13);
    for (size_t i = 0; i < screens.size(); ++i)
        EXPECT_EQ(frameNumber(i), 175 + 25 * int(i)) << i;
}
