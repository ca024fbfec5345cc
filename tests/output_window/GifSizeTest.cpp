// The animated GIF's size settings in the output window: the live estimate
// agrees with the converter's, a limit no setting meets writes nothing unless
// accepted, a stop during fitting leaves no file, and the settings are kept.
#include "OutputWindowSupport.h"

#include "app/core/SizeFitting.h"
#include "tests/support/ConverterRun.h"

#include <QTimer>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

// Two seconds of the sample at 4 images per second, 240 x 135: eight frames,
// an unlimited GIF of about 98 KB.
struct SampleGrab : GrabbedClip {
    // Start 1, end 3, 4 images per second and 240 x 135 are repeated in converterArguments. The
    // two must change together, or the window and the converter would be measuring different GIFs.
    SampleGrab() : GrabbedClip("sample.mp4", "sample.mp4", 1, 3, 4)
    {
        clip.outputWidth = 240;
        clip.outputHeight = 135;
    }
    std::string converterArguments() const
    {
        // The trailing space lets a caller append further options directly.
        return "convert " + quoted(dir.file("sample.mp4")) + " --start 1 --end 3 --ips 4 --width 240 --height 135 ";
    }
};

// What the size line says, whole (the line itself may be shortened).
std::string sizeLine(OutputWindow& w) { return w.gifSizeLabel->toolTip().toStdString(); }

bool waitForSizeLine(OutputWindow& w, const std::string& start)
{
    // qWaitFor keeps the event loop running while it polls, so the window can go on working
    // towards its estimate. It gives up after 60 seconds and returns false.
    return QTest::qWaitFor([&] { return sizeLine(w).starts_with(start); }, 60000);
}

void setFitUnder(OutputWindow& w, const QString& text)
{
    w.fitUnderCombo->setFocus();
    w.fitUnderCombo->lineEdit()->selectAll();
    // Typing replaces the selected text. An empty text types nothing, so the selection has to be
    // removed with Delete instead.
    QTest::keyClicks(w.fitUnderCombo->lineEdit(), text);
    if (text.isEmpty())
        QTest::keyClick(w.fitUnderCombo->lineEdit(), Qt::Key_Delete);
}

}  // namespace

TEST_F(OutputWindowTest, TheSizeEstimateFollowsTheSettingsAndAgreesWithTheConverters)
{
    SampleGrab g;
    ASSERT_TRUE(g.opened);
    OutputWindow& w = openOn(g);
    struct Case {
        const char* limit;
        int lossy;
        const char* converterOptions;
        const char* shown;
    };
    for (const Case& c : {Case{"", 0, "", "Estimated size: "},
                          Case{"60 KB", 20, "--max-size 60K --lossy 20", "Estimated size under 60 KB: "},
                          Case{"", 40, "--lossy 40", "Estimated size: "}}) {
        SCOPED_TRACE(c.converterOptions);
        // This is worked out before the new values go in. The first case matches a fresh window,
        // with no limit and lossy 0, so nothing changes and the line is not expected to turn
        // stale.
        const bool changed = w.fitUnderCombo->currentText() != QLatin1String(c.limit) || w.lossySpin->value() != c.lossy;
        setFitUnder(w, QString::fromLatin1(c.limit));
        w.lossySpin->setValue(c.lossy);
        if (changed) {
            EXPECT_EQ(sizeLine(w), "Estimating size...") << "a change makes the shown estimate stale";
        }
        // The prefix keeps the wait from ending on an old line: "Estimating size..." matches no
        // case, and the second round's "Estimated size under 60 KB: " does not start with the
        // third round's "Estimated size: ".
        ASSERT_TRUE(waitForSizeLine(w, c.shown)) << sizeLine(w);
        const ConverterRun dry = runConverter(g.converterArguments() + "--dry-run " + c.converterOptions);
        ASSERT_EQ(dry.status, 0) << dry.output;
        EXPECT_EQ(sizeLine(w), dry.lineStarting("Estimated size"));
    }

    // A limit that is no size says so, and Generate then writes nothing.
    setFitUnder(w, QStringLiteral("60 QB"));
    EXPECT_TRUE(sizeLine(w).starts_with("Fit under: a size such as")) << sizeLine(w);
    MessageAnswerer warning;
    click(w.generateButton);
    ASSERT_EQ(warning.texts.size(), 1u);
    EXPECT_TRUE(warning.texts[0].starts_with("\"60 QB\" is no size.")) << warning.texts[0];
    EXPECT_FALSE(fs::exists(g.dir.file("sample.gif")));
}

TEST_F(OutputWindowTest, ALimitNoSettingMeetsWritesOnlyWhatTheUserAccepts)
{
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        SampleGrab g;
        OutputWindow& w = openOn(g);
        setFitUnder(w, QStringLiteral("1 KB"));
        // OK is given only to the question about the limit, and only in the accepting round. Other
        // questions get Cancel, so the one asked after a finished run is declined in both rounds.
        BoxAnswerer questions([accepted](const QString& text) {
            return text.contains(QStringLiteral("Write it anyway?")) && accepted ? &MessageBox::okButton
                                                                                 : &MessageBox::cancelButton;
        });
        MessageAnswerer failure;
        click(w.generateButton);
        ASSERT_FALSE(questions.texts.empty());
        EXPECT_TRUE(questions.texts[0].starts_with("The GIF cannot be made smaller than ")) << questions.texts[0];
        EXPECT_NE(questions.texts[0].find(",\rover the limit of 1 KB.\rWrite it anyway?"), std::string::npos);
        const std::string gif = g.dir.file("sample.gif");
        if (accepted) {
            ASSERT_TRUE(fs::exists(gif));
            // The size comes from the file itself, so the line must tell what was really written.
            // 64 x 36 keeps the shape of 240 x 135, both sides divided by 3.75, and the rate has
            // dropped from 4 images per second to 2.
            EXPECT_EQ(sizeLine(w), "Over the limit of 1 KB: " + sizeText(fs::file_size(gif)) +
                                       ", 64 x 36, 2 images per second, lossy 200, 16 colours, no dithering");
            EXPECT_TRUE(failure.texts.empty());
        } else {
            EXPECT_FALSE(fs::exists(gif));
            ASSERT_EQ(failure.texts.size(), 1u);
            EXPECT_NE(failure.texts[0].find("Cannot fit under 1 KB: the smallest GIF reached is "), std::string::npos)
                << failure.texts[0];
            EXPECT_NE(failure.texts[0].find("; nothing was written."), std::string::npos) << failure.texts[0];
        }
    }
}

TEST_F(OutputWindowTest, GenerateOrCloseDuringFittingStopsItAndLeavesNoFile)
{
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose);
        SampleGrab g;
        OutputWindow& w = openOn(g);
        setFitUnder(w, QStringLiteral("40 KB"));
        // Pressed while the first full encode is being written: its unfinished file is there.
        QTimer watch;
        bool pressed = false;
        // The click on Generate further down returns only when the run is over, so the second
        // press has to come from a timer firing inside it. The flag is set before the click
        // because the click may let the timer fire again, and another press would reach a window
        // that is already stopping.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (const std::string& name : namesIn(g.dir.path()))
                if (!pressed && name.find(".part") != std::string::npos) {
                    pressed = true;
                    click(byClose ? static_cast<QWidget*>(w.closeButton) : w.generateButton);
                }
        });
        watch.start(2);
        BoxAnswerer questions(&MessageBox::cancelButton);
        click(w.generateButton);
        watch.stop();
        // If no unfinished file was ever seen, nothing was stopped and the checks below would
        // prove nothing.
        ASSERT_TRUE(pressed) << "the fitting wrote no file to stop";
        // Only the source is left: neither the finished GIF nor the unfinished .part file remains.
        EXPECT_EQ(namesIn(g.dir.path()), std::vector<std::string>{"sample.mp4"});
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_FALSE(w.generationBusy());
        EXPECT_TRUE(w.isVisible()) << "a close during a run only stops it";
        EXPECT_FALSE(sizeLine(w).starts_with("Fitted")) << sizeLine(w);
    }
}

TEST_F(OutputWindowTest, TheSizeSettingsAreKeptInSetupIni)
{
    {
        // This reference is confined to the block because the second makeWindow call replaces, and
        // so destroys, the window it refers to.
        OutputWindow& w = makeWindow();
        showActive(w);
        EXPECT_EQ(w.fitUnderCombo->currentText(), "");
        EXPECT_EQ(w.lossySpin->value(), 0);
        EXPECT_EQ(w.lossySpin->text(), "Lossy off");
        setFitUnder(w, QStringLiteral("8 MB"));
        w.lossySpin->setValue(60);
        // No grab is attached, so there is no clip to write here. The settings file is read while
        // this window still exists, so the saving cannot be left to its destructor.
        click(w.generateButton);
    }
    const std::vector<uint8_t> ini = readFile(appDir + "Setup.ini");
    const std::string text(ini.begin(), ini.end());
    // The line breaks on both sides make this match a whole line, not the tail of a longer key or
    // the start of a longer value.
    EXPECT_NE(text.find("\nFitUnder=8 MB\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLossy=60\n"), std::string::npos) << text;
    OutputWindow& w = makeWindow();
    showActive(w);
    EXPECT_EQ(w.fitUnderCombo->currentText(), "8 MB");
    EXPECT_EQ(w.lossySpin->value(), 60);
    // MB is decimal here: 8 MB is 8 x 1000 x 1000 bytes, not 8 x 1024 x 1024 = 8388608.
    EXPECT_EQ(w.outputChoices().maxSizeBytes, 8000000u);
    EXPECT_EQ(w.outputChoices().lossy, 60);
    // The common limits are in the list.
    for (const char* limit : {"1 MB", "2 MB", "5 MB", "8 MB", "10 MB", "25 MB"})
        EXPECT_GE(w.fitUnderCombo->findText(QString::fromLatin1(limit)), 0) << limit;
}
