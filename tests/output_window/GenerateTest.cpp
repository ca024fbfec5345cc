#include "OutputWindowSupport.h"

#include "app/core/Generation.h"
#include "app/core/OverwriteQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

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
void pressDuringTheRun(OutputWindow& w, QWidget* button)
{
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(w.progressGauge, &QProgressBar::valueChanged, &w, [&w, button, pressed](int value) {
        if (value >= 1 && !*pressed && w.generationBusy()) {
            *pressed = true;
            click(button);
        }
    });
}

// Sets the window to write `format` (the format list's item) into `folder`.
void writeInto(OutputWindow& w, const std::string& folder, int format)
{
    click(w.toFolderRadio);
    w.folderEdit->setText(QString::fromStdString(folder));
    choose(w.formatCombo, format);
}

}  // namespace

TEST_F(OutputWindowTest, GenerateWritesTheStillsIntoTheChosenFolder)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    OutputWindow& w = openOn(g);
    const std::string out = g.dir.file("stills");
    writeInto(w, out, 2);  // JPEG
    BoxAnswerer finish(&MessageBox::cancelButton);
    click(w.generateButton);
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i)
        expected.push_back("clip" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg");
    EXPECT_EQ(filesIn(out), expected);
    EXPECT_EQ(finish.texts, std::vector<std::string>{kFinishText});
    EXPECT_EQ(w.progressGauge->value(), 11);
    EXPECT_FALSE(w.generationBusy());
    EXPECT_TRUE(w.isEnabled());
    // Generation leaves the preview paused.
    EXPECT_FALSE(w.previewTimer.isActive());
    EXPECT_TRUE(w.playButton->isEnabled());
    EXPECT_FALSE(w.pauseButton->isEnabled());
    EXPECT_EQ(w.settingsWritten(), appDir + "Setup.ini");
}

TEST_F(OutputWindowTest, AnEmptyFolderFieldAsksForAFolderAndWritesNothing)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 1, 3, 1);
    OutputWindow& w = openOn(g);
    click(w.toFolderRadio);
    BoxAnswerer ok(&MessageBox::okButton);
    click(w.generateButton);
    EXPECT_EQ(ok.texts, std::vector<std::string>{kSelectFolderText});
    EXPECT_EQ(filesIn(g.dir.path().string()), std::vector<std::string>{"clip.mp4"});
    EXPECT_FALSE(w.generationBusy());
}

// A file cut short whose header promises ten seconds: after the run the
// window tells where the clip ended and how much of the range it held.
TEST_F(OutputWindowTest, AClipThatEndsEarlyIsToldAfterTheRun)
{
    GrabbedClip g("cut-short.mkv", "clip.mkv", 0, 10, 1);
    OutputWindow& w = openOn(g);
    const std::string out = g.dir.file("stills");
    writeInto(w, out, 3);  // BMP
    BoxAnswerer finish(&MessageBox::cancelButton);
    MessageAnswerer reports;
    click(w.generateButton);
    const size_t written = filesIn(out).size();
    ASSERT_GT(written, 0u);
    ASSERT_LT(written, 11u);
    EXPECT_EQ(finish.texts, std::vector<std::string>{kFinishText});
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0].rfind("The video ends at ", 0), 0u) << reports.texts[0];
    EXPECT_NE(reports.texts[0].find(" s: " + std::to_string(written) + " of 11 images written."), std::string::npos)
        << reports.texts[0];
}

TEST_F(OutputWindowTest, GenerateOrCloseDuringARunStopsItAndKeepsWhatWasWritten)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    for (const bool byClose : {false, true}) {
        OutputWindow& w = openOn(g);
        const std::string out = g.dir.file(byClose ? "closed" : "generated");
        writeInto(w, out, 3);  // BMP
        BoxAnswerer questions(&MessageBox::cancelButton);
        pressDuringTheRun(w, byClose ? static_cast<QWidget*>(w.closeButton) : w.generateButton);
        click(w.generateButton);
        // Pressed once the first still is written: the run ends before the next.
        EXPECT_EQ(filesIn(out), std::vector<std::string>{"clip00.bmp"}) << byClose;
        EXPECT_TRUE(questions.texts.empty()) << byClose;
        EXPECT_FALSE(w.generationBusy());
        EXPECT_TRUE(w.isVisible()) << "a close during a run only stops it";
        EXPECT_TRUE(w.isEnabled());
        // The window is ready for a new run, and closes now.
        click(w.closeButton);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(OutputWindowTest, StoppedGifLeavesNoFile)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    OutputWindow& w = openOn(g);
    BoxAnswerer questions(&MessageBox::cancelButton);
    pressDuringTheRun(w, w.generateButton);
    click(w.generateButton);
    EXPECT_FALSE(fs::exists(g.dir.file("clip.gif")));
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(OutputWindowTest, TrimmedSelectionWritesExactlyItsFrames)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    OutputWindow& w = openOn(g);
    for (int i = 0; i < 3; ++i)
        click(w.addOneAtStartButton);  // three from the pre-roll
    click(w.removeOneAtEndButton);      // two off the end
    click(w.removeOneAtEndButton);
    ASSERT_EQ(w.frameCountLabel->text(), "Total 12 frames.");
    choose(w.colourReductionCombo, 1);  // "Windows 256 Colors"
    w.ditherCheck->setChecked(false);
    w.delayEdit->setText("abc");
    BoxAnswerer finish(&MessageBox::cancelButton);
    click(w.generateButton);
    EXPECT_EQ(w.delayEdit->text(), "0.1");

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

// Files that cannot be written (a folder stands where each should go) are
// named with the reason once the run ends, whether or not others were written.
TEST_F(OutputWindowTest, FilesThatCouldNotBeWrittenAreNamedWithTheReason)
{
    struct Case {
        int format;                        // the format list's item
        std::vector<std::string> blocked;  // names taken by folders
        std::string headline;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {2, {"clip03.jpg", "clip07.jpg"}, "2 of 11 files could not be written:",
         {"clip00.jpg", "clip01.jpg", "clip02.jpg", "clip04.jpg", "clip05.jpg", "clip06.jpg", "clip08.jpg",
          "clip09.jpg", "clip10.jpg"}},
        {0, {"clip.gif"}, "The file could not be written:", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
        OutputWindow& w = openOn(g);
        click(w.toFolderRadio);
        const std::string out = g.dir.file("out");
        for (const std::string& name : c.blocked)
            fs::create_directories(out + "/" + name);
        w.folderEdit->setText(QString::fromStdString(out));
        choose(w.formatCombo, c.format);

        // Yes to writing over what is there, no to opening the folder; the
        // report is read and closed.
        BoxAnswerer answers([](const QString& text) {
            return text.contains(kOverwriteText) ? &MessageBox::okButton : &MessageBox::cancelButton;
        });
        MessageAnswerer reports;
        click(w.generateButton);
        const std::vector<std::string>& questions = answers.texts;
        const std::string report = reports.texts.empty() ? std::string() : reports.texts.back();

        // Nothing written: the report alone tells why, not a message blaming the folder.
        ASSERT_FALSE(questions.empty());
        EXPECT_EQ(questions.back() == kFinishText, !c.written.empty());
        EXPECT_EQ(std::count(questions.begin(), questions.end(), kPathDisabledText), 0);
        std::vector<std::string> lines;
        for (size_t at = 0, next; at <= report.size(); at = next + 1) {
            next = std::min(report.find('\n', at), report.size());
            lines.push_back(report.substr(at, next - at));
        }
        ASSERT_GE(lines.size(), 1 + c.blocked.size()) << report;
        EXPECT_EQ(lines[0], c.headline);
        for (size_t i = 0; i < c.blocked.size(); ++i) {
            // The file by its name alone, and the system's reason.
            EXPECT_NE(lines[1 + i].find('"' + c.blocked[i] + "\": Is a directory"), std::string::npos) << report;
            EXPECT_EQ(lines[1 + i].find(out), std::string::npos) << report;
        }
        EXPECT_EQ(!c.written.empty(), report.find("The other files were written.") != std::string::npos) << report;
        auto present = filesIn(out);
        for (const std::string& name : c.blocked) {
            EXPECT_TRUE(fs::is_directory(out + "/" + name)) << "what stood there is left as it was";
            present.erase(std::remove(present.begin(), present.end(), name), present.end());
        }
        EXPECT_EQ(present, c.written);
        EXPECT_TRUE(w.isEnabled());
        click(w.closeButton);
    }
}
