/*
 * Makes the same choices twice, in the output window and as options of the converter, and demands
 * the same files from both. For each case a fresh clip is grabbed, the window writes into one
 * folder and the converter into another, and the two folders are compared by file name, content
 * and count. The grab's times, rate and size are repeated in the converter's command line, so the
 * two must be changed together. MP4 files go through sameVideo(), the others are compared byte for
 * byte.
 */
#include "OutputWindowSupport.h"

#include "tests/imaging/AnimationCheck.h"
#include "tests/support/ConverterRun.h"

#include <cstdlib>
#include <functional>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

// Two MP4 files hold the same frames, times and pictures. x264 run in this
// test's process gives other bytes now and then for the same pictures and
// settings (the planes it is handed are the same, and the converter's file
// is the same on every run), so its pictures are held within 40 dB instead.
::testing::AssertionResult sameVideo(const std::string& a, const std::string& b)
{
    const AnimationInfo ia = ffprobeInfo(a), ib = ffprobeInfo(b);
    // Sizes and frame times must match exactly; only the pictures have some leeway.
    if (ia.width != ib.width || ia.height != ib.height || ia.durations != ib.durations)
        return ::testing::AssertionFailure() << "other sizes or frame times";
    // ffmpeg reports on its error stream, so that is joined to the output that is read. The null
    // format throws the decoded pictures away, and -nostdin keeps ffmpeg off the test's own input.
    const std::string report = runCommand("(ffmpeg -nostdin -hide_banner -i " + quoted(a) + " -i " + quoted(b) +
                                          " -lavfi psnr -f null - 2>&1)");
    // Searches from the end, because the figure for the whole file is in the summary that closes
    // the report.
    const size_t at = report.rfind("average:");
    if (at == std::string::npos)
        return ::testing::AssertionFailure() << "ffmpeg compared nothing:\n" << report;
    // 8 is the length of "average:". atof() reads "inf" as infinity, which passes the test below.
    const double psnr = std::atof(report.c_str() + at + 8);  // "inf" when they are the same
    if (psnr >= 40)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pictures " << psnr << " dB apart";
}

}  // namespace

TEST_F(OutputWindowTest, WritesTheSameBytesAsTheConverterForTheSameChoices)
{
    struct Case {
        const char* name;
        // Receives the clip as well, because the wall layout and the crop are set on the clip and
        // not through this window's controls.
        std::function<void(OutputWindow&, ClipState&)> chooseInWindow;
        // Must say the same as chooseInWindow. Empty means that the defaults of both programs have
        // to agree.
        const char* converterOptions;
    };
    const Case cases[] = {
        {"animated GIF, best quality", [](OutputWindow&, ClipState&) {}, ""},
        {"animated GIF, fixed palette without dither",
         [](OutputWindow& w, ClipState&) {
             choose(w.colourReductionCombo, 2);  // "Netscape 216 Colors"
             click(w.ditherCheck);
             choose(w.delayCombo, 1);  // "0.05 Sec."
             choose(w.cycleCombo, 1);  // "5 Times"
         },
         "--colors netscape216 --no-dither --delay 0.05 --cycle 5"},
        {"animated GIF fitted under a limit",
         [](OutputWindow& w, ClipState&) {
             w.fitUnderCombo->setCurrentText("60 KB");
             w.lossySpin->setValue(20);
         },
         "--max-size 60K --lossy 20"},
        {"JPEG",
         [](OutputWindow& w, ClipState&) {
             choose(w.formatCombo, 2);
             w.jpegQualitySlider->setValue(65);
         },
         "--format jpeg --jpeg-quality 65"},
        {"TV wall PNG",
         [](OutputWindow& w, ClipState& clip) {
             choose(w.formatCombo, 7);
             // The wall is set on the clip directly; the converter gets the same 2 rows, 3 columns
             // and spacing of 4 as options.
             clip.wallLayout = WallLayout::TVWall;
             clip.wallRows = 2;
             clip.wallCols = 3;
             clip.wallSpace = 4;
         },
         "--format png --rows 2 --cols 3 --space 4"},
        {"animated WebP, lossy",
         [](OutputWindow& w, ClipState&) {
             choose(w.formatCombo, int(OutputFormat::WebP));
             w.webpQualitySlider->setValue(40);
             choose(w.cycleCombo, 2);  // "2 Times"
         },
         "--format webp --webp-quality 40 --cycle 2"},
        {"animated WebP, lossless",
         [](OutputWindow& w, ClipState&) {
             choose(w.formatCombo, int(OutputFormat::WebP));
             click(w.webpLosslessCheck);
         },
         "--format webp --webp-lossless"},
        {"APNG", [](OutputWindow& w, ClipState&) { choose(w.formatCombo, int(OutputFormat::Apng)); }, "--format apng"},
        {"MP4", [](OutputWindow& w, ClipState&) { choose(w.formatCombo, int(OutputFormat::Mp4)); }, "--format mp4"},
        {"WebM", [](OutputWindow& w, ClipState&) { choose(w.formatCombo, int(OutputFormat::WebM)); }, "--format webm"},
        {"animated GIF cropped, bounced, reversed, with an end pause",
         [](OutputWindow& w, ClipState& clip) {
             choose(w.formatCombo, 0);  // the case before left PNG in the settings
             // Left, top, width, height; the converter's option has the same numbers as
             // 320x180+40+20.
             clip.crop = {40, 20, 320, 180};
             w.reverseCheck->setChecked(true);
             w.bounceCheck->setChecked(true);
             w.endPauseEdit->selectAll();
             QTest::keyClicks(w.endPauseEdit, QStringLiteral("1.5"));
             QTest::keyClick(w.endPauseEdit, Qt::Key_Return);
         },
         "--crop 320x180+40+20 --reverse --bounce --end-pause 1.5"},
        {"reversed PNG stills with their own palettes",
         [](OutputWindow& w, ClipState&) {
             choose(w.formatCombo, 7);
             w.reverseCheck->setChecked(true);
         },
         "--format png --reverse"},
    };
    for (const Case& c : cases) {
        // Each case from the defaults: a window keeps its settings (the size limit too) for the next.
        fs::remove(appDir + "Setup.ini");
        // From 1 s to 3 s at 4 frames a second, as --start, --end and --ips say below.
        GrabbedClip g("sample.mp4", "sample.mp4", 1, 3, 4);
        ASSERT_TRUE(g.opened);
        // Set before the window is opened on the clip, and equal to the converter's --width and
        // --height.
        g.clip.outputWidth = 240;
        g.clip.outputHeight = 135;
        OutputWindow& w = openOn(g);
        c.chooseInWindow(w, g.clip);
        click(w.toFolderRadio);
        w.folderEdit->setText(QString::fromStdString(g.dir.file("window")));
        // Answers the finish message with its cancel button and keeps the text. The check after
        // the click wants exactly this one message, so a warning or an error box fails the case.
        BoxAnswerer finish(&MessageBox::cancelButton);
        click(w.generateButton);
        ASSERT_EQ(finish.texts, std::vector<std::string>{kFinishText}) << c.name;

        const ConverterRun run = runConverter("convert " + quoted(g.dir.file("sample.mp4")) +
                                              " --start 1 --end 3 --ips 4 --width 240 --height 135 --quiet --yes --out-dir " +
                                              quoted(g.dir.file("converter")) + " " + c.converterOptions);
        ASSERT_EQ(run.status, 0) << c.name << "\n" << run.output;

        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(g.dir.file("window")))
            written.push_back(entry.path().filename());
        // A directory is listed in no fixed order; sorting makes failures come in the same order
        // on each run.
        std::sort(written.begin(), written.end());
        // With no files the loop below would compare nothing and pass.
        ASSERT_FALSE(written.empty()) << c.name;
        for (const fs::path& name : written) {
            const auto fromConverter = readFile(g.dir.file("converter") + "/" + name.string());
            // A file the converter did not write and one it left empty both fail here.
            ASSERT_FALSE(fromConverter.empty()) << c.name << ": the converter wrote no " << name;
            if (name.extension() == ".mp4")
                EXPECT_TRUE(sameVideo(g.dir.file("window") + "/" + name.string(),
                                      g.dir.file("converter") + "/" + name.string()))
                    << c.name;
            else
                EXPECT_TRUE(readFile(g.dir.file("window") + "/" + name.string()) == fromConverter)
                    << c.name << ": " << name;
        }
        // Each file of the window has been found in the converter's folder, so equal counts mean
        // that the converter wrote nothing more.
        EXPECT_EQ(std::distance(fs::directory_iterator(g.dir.file("converter")), {}), std::ssize(written)) << c.name;
        // What fitting chose is told alike.
        const QString shown = w.gifSizeLabel->toolTip();
        // Without a size limit the tooltip does not start with "Fitted"; the left side is then
        // empty, and the converter must not have printed such a line either.
        EXPECT_EQ(shown.startsWith("Fitted") ? shown.toStdString() : std::string(), run.lineStarting("Fitted under"))
            << c.name;
    }
}
