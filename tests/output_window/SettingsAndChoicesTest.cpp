/*
 * Runs the output window and the Setup.ini functions beneath it, to pin how saved choices are
 * read, shown and written back. The window tests put the file or the two folders (appDir and
 * userDir) in place first, then make a window, work its controls and press Generate. What was
 * saved is read back from the file's bytes, through a second window or through
 * readOutputSettings(). The SetupIniPlaces tests leave the window out and check which of the two
 * copies is read and written. The last two tests cover how the controls depend on one another:
 * option groups by format, and the preview's timing by the delay field.
 */
#include "OutputWindowSupport.h"

#include "app/core/SetupIni.h"
#include "tests/support/FileSizeLimit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <fstream>

using namespace fw;
using namespace fw::test;
using namespace std::string_literals;

namespace {

// Binary mode keeps \r\n and NUL bytes as given. The temporary stream closes at the end of the
// statement, so the text is on disk before the next line reads it. A path that cannot be opened
// fails silently, so the folder must exist beforehand.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads the bytes unchanged, so comparisons cover line ends too. A missing file gives an empty
// string, just as an empty file does.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(OutputWindowTest, ShowsTheSettingsOfSetupIniAndDefaultsWhenItIsMissingOrBroken)
{
    struct Case {
        const char* name;
        // No value means no file at all, while an empty string means a file of zero bytes; both
        // must give the defaults.
        std::optional<std::string> file;
        const char* folder;
        bool toFolder;
        // The index expected in the format list, which is also the number stored in the file. 12
        // is the last one accepted; 13 falls back to 0.
        int format;
    };
    // Damage is judged at two levels. A bad value, such as OutputFormat=jpeg, costs only that
    // setting, but bytes that are not text cost the whole file: in the last two cases
    // OutputOption=1 is ignored although its line is readable. The s suffix on the garbage keeps
    // the text going past its NUL byte.
    const Case cases[] = {
        {"missing", std::nullopt, "", false, 0},
        {"empty", "", "", false, 0},
        {"option 1", "[Setup]\nOutputDir=/srv/out\nOutputOption=1\nOutputFormat=2\n", "/srv/out", true, 2},
        {"option yes", "[Setup]\r\nOutputOption=yes\r\nOutputFormat=8\r\n", "", true, 8},
        {"option 0", "[Setup]\nOutputDir=/x\nOutputOption=0\nOutputFormat=7\n", "/x", false, 7},
        {"animated WebP", "[Setup]\nOutputFormat=9\n", "", false, 9},
        {"WebM", "[Setup]\nOutputFormat=12\n", "", false, 12},
        {"format out of range", "[Setup]\nOutputFormat=13\n", "", false, 0},
        {"format not a number", "[Setup]\nOutputFormat=jpeg\n", "", false, 0},
        {"other section", "[Other]\nOutputOption=1\nOutputFormat=3\n", "", false, 0},
        {"binary garbage", "\x89PNG\0\x01[Setup]\nOutputOption=1\n"s, "", false, 0},
        {"not UTF-8", "[Setup]\nOutputDir=\xff\xfe\nOutputOption=1\n", "", false, 0},
    };
    for (const Case& c : cases) {
        // Without this the file of the previous case would still be read where a case writes none.
        // Removing a file that is not there is no error.
        std::filesystem::remove(appDir + "Setup.ini");
        if (c.file)
            writeText(appDir + "Setup.ini", *c.file);
        OutputWindow& w = makeWindow();
        showActive(w);
        // The folder is shown even when it is not the chosen destination: in "option 0" the field
        // holds /x and is disabled.
        EXPECT_EQ(w.folderEdit->text().toStdString(), c.folder) << c.name;
        EXPECT_EQ(w.toFolderRadio->isChecked(), c.toFolder) << c.name;
        EXPECT_EQ(w.besideVideoRadio->isChecked(), !c.toFolder) << c.name;
        EXPECT_EQ(w.folderEdit->isEnabled(), c.toFolder) << c.name;
        EXPECT_EQ(w.chooseFolderButton->isEnabled(), c.toFolder) << c.name;
        EXPECT_EQ(w.formatCombo->currentIndex(), c.format) << c.name;
        // The chosen destination's caption is black, the other grey.
        EXPECT_TRUE(w.toFolderRadio->styleSheet().contains(c.toFolder ? "#000000" : "#9e9e9e")) << c.name;
    }
}

TEST_F(OutputWindowTest, GenerateWritesTheSettingsKeepingTheFilesOtherKeys)
{
    // HomePage stands for a key the window has no control for; a save has to carry it over.
    writeText(appDir + "Setup.ini", "[Setup]\nOutputDir=\nOutputOption=0\nOutputFormat=0\nHomePage=https://x.test/\n");
    OutputWindow& w = makeWindow();
    showActive(w);
    click(w.toFolderRadio);
    EXPECT_TRUE(w.folderEdit->hasFocus());
    w.folderEdit->setText("/data/gifs");
    choose(w.formatCombo, 5);
    // Format 5 shows the TIFF group, so the WebP options are changed while another group is up.
    // They are saved all the same.
    w.webpQualitySlider->setValue(40);
    click(w.webpLosslessCheck);
    click(w.generateButton);
    EXPECT_EQ(w.settingsWritten(), appDir + "Setup.ini");
    // Keys already in the file get their new value in place, so HomePage stays fourth; the keys
    // that were missing follow at the end in a fixed order. No crop is written as an empty value.
    EXPECT_EQ(readText(appDir + "Setup.ini"),
              "[Setup]\nOutputDir=/data/gifs\nOutputOption=1\nOutputFormat=5\nHomePage=https://x.test/\nSpeed=1\n"
              "Reverse=0\nBounce=0\nEndPause=0\nCrop=\nWebPQuality=40\nWebPLossless=1\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(appDir), {}), 1);

    // A second window must show what the first one saved. The label is checked as well as the
    // slider, since loading has to bring both into step.
    OutputWindow& again = makeWindow();
    showActive(again);
    EXPECT_EQ(again.folderEdit->text(), "/data/gifs");
    EXPECT_TRUE(again.toFolderRadio->isChecked());
    EXPECT_EQ(again.formatCombo->currentIndex(), 5);
    EXPECT_EQ(again.webpQualitySlider->value(), 40);
    EXPECT_EQ(again.webpQualityLabel->text(), "Quality : 40");
    EXPECT_TRUE(again.webpLosslessCheck->isChecked());
}

TEST_F(OutputWindowTest, SettingsGoToTheUsersConfigurationWhenTheProgramFolderIsNotWritable)
{
    // A program folder that cannot take a file, whoever runs the test (root included).
    writeText(settings.file("blocked"), "");
    // "blocked" is a regular file, so no path below it can be opened or created. Taking away write
    // permission would not do, because root passes over permission bits.
    appDir = settings.file("blocked") + "/";
    OutputWindow& w = makeWindow();
    showActive(w);
    click(w.toFolderRadio);
    w.folderEdit->setText("/data/out");
    choose(w.formatCombo, 2);
    click(w.generateButton);
    // appDir ends in a slash and userDir does not, hence the slash here and none in the checks on
    // appDir.
    EXPECT_EQ(w.settingsWritten(), userDir + "/Setup.ini");

    // Saving elsewhere is of use only if the next window looks there too, so the choices must come
    // back from the user's copy.
    OutputWindow& later = makeWindow();
    showActive(later);
    EXPECT_EQ(later.folderEdit->text(), "/data/out");
    EXPECT_TRUE(later.toFolderRadio->isChecked());
    EXPECT_EQ(later.formatCombo->currentIndex(), 2);
}

TEST_F(OutputWindowTest, SettingsThatCannotBeSavedAnywhereAreToldOnce)
{
    // Neither place can take a file, whoever runs the test (root included).
    writeText(settings.file("blocked"), "");
    appDir = settings.file("blocked") + "/";
    // The user's folder lies below the same regular file, so it cannot even be created.
    userDir = settings.file("blocked") + "/Framewright";
    OutputWindow& w = makeWindow();
    showActive(w);
    // Set up before the click so that it is there when the message comes up.
    MessageAnswerer answerer;
    click(w.generateButton);
    // An empty path is how a save that reached neither place is reported.
    EXPECT_EQ(w.settingsWritten(), "");
    // Stops the test here if no message came, since the next line reads the first element.
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], "The output settings could not be saved: \"" + appDir + "Setup.ini\" and \"" +
                                     userDir + "/Setup.ini\" cannot be written.");
    // The second save fails in the same way, but the count stays at one: the user is not told
    // again at each Generate.
    click(w.generateButton);
    EXPECT_EQ(answerer.texts.size(), 1u);
}

TEST(SetupIniPlaces, TheUsersCopyWinsOnceItExists)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("app"));
    // The two paths are worked out before the user's folder exists. Until a file is there, reading
    // falls back to the program's copy, which gives 3.
    const SetupIniPlaces places = setupIniPlaces(dir.file("app") + "/", dir.file("user"));
    writeText(places.programCopy, "[Setup]\nOutputFormat=3\n");
    EXPECT_EQ(readOutputSettings(places).outputFormat, 3);

    // The folder has to be made by hand, because writeText() does not create it.
    std::filesystem::create_directories(dir.file("user"));
    writeText(places.userCopy, "[Setup]\nOutputFormat=4\n");
    EXPECT_EQ(readOutputSettings(places).outputFormat, 4);
    // Writing goes where reading looks, so nothing written is shadowed.
    OutputSettings s;
    s.outputFormat = 6;
    EXPECT_EQ(writeOutputSettings(places, s), places.userCopy);
    EXPECT_EQ(readOutputSettings(places).outputFormat, 6);
    // The program's copy could have been written as well, yet it still holds 3: a save goes to one
    // place and leaves the other untouched.
    EXPECT_EQ(readText(places.programCopy), "[Setup]\nOutputFormat=3\n");

    // A broken file is replaced by a clean one.
    writeText(places.userCopy, "\0\0garbage"s);
    EXPECT_EQ(writeOutputSettings(places, s), places.userCopy);
    // Nothing of the garbage is left, and the settings not touched above appear with their
    // defaults, such as speed 1 and WebP quality 75.
    EXPECT_EQ(readText(places.userCopy), "[Setup]\nOutputDir=\nOutputOption=0\nOutputFormat=6\nSpeed=1\nReverse=0\n"
                                         "Bounce=0\nEndPause=0\nCrop=\nWebPQuality=75\nWebPLossless=0\n");
}

// Speed, reverse, bounce, the end pause and the crop are kept; a value that
// cannot be read gives that setting's default and leaves the others.
TEST(SetupIniPlaces, KeepsThePlaySettingsAndTheCrop)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("app"));
    // With no user folder given, the program's copy is the one place to write.
    const SetupIniPlaces places = setupIniPlaces(dir.file("app") + "/", "");
    OutputSettings s;
    // 0.5 and 1.5 are exact in binary, so they can be compared for equality after their trip
    // through text.
    s.speed = 0.5;
    s.play = {true, true, 1.5};
    s.crop = {10, 20, 40, 30};
    EXPECT_EQ(writeOutputSettings(places, s), places.programCopy);
    const OutputSettings read = readOutputSettings(places);
    EXPECT_EQ(read.speed, 0.5);
    EXPECT_TRUE(read.play.reverse && read.play.bounce);
    EXPECT_EQ(read.play.endPauseSeconds, 1.5);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(read.crop, (CropRect{10, 20, 40, 30}));

    // One good value among bad ones: format 2 must survive while speed 9 gives 1, the pause of -3
    // gives 0 and the crop is dropped. "yes" does not switch Reverse on, although it does count as
    // on for OutputOption.
    writeText(places.programCopy, "[Setup]\nOutputFormat=2\nSpeed=9\nReverse=yes\nEndPause=-3\nCrop=1x1+0+0\n");
    const OutputSettings bad = readOutputSettings(places);
    EXPECT_EQ(bad.outputFormat, 2);
    EXPECT_EQ(bad.speed, 1);
    EXPECT_FALSE(bad.play.reverse);
    EXPECT_EQ(bad.play.endPauseSeconds, 0);
    EXPECT_FALSE(bad.crop.active());
}

// A packaged program's folder is the system's: even root, who could write
// there, keeps the settings in the user's folder only, and a failure names
// that place alone.
TEST_F(OutputWindowTest, APackagedProgramKeepsItsSettingsWithTheUser)
{
    // An empty program folder means there is no program copy at all, so its path is empty too and
    // not "Setup.ini" in the current folder.
    const SetupIniPlaces places = setupIniPlaces("", settings.file("user"));
    EXPECT_EQ(places.programCopy, "");
    OutputSettings s;
    s.outputFormat = 7;
    EXPECT_EQ(writeOutputSettings(places, s), places.userCopy);
    EXPECT_EQ(readOutputSettings(places).outputFormat, 7);

    writeText(settings.file("blocked"), "");
    appDir = "";
    userDir = settings.file("blocked") + "/Framewright";
    OutputWindow& w = makeWindow();
    showActive(w);
    MessageAnswerer answerer;
    click(w.generateButton);
    ASSERT_EQ(answerer.texts.size(), 1u);
    // With one place to try, the message names one path, unlike the wording for two places above.
    EXPECT_EQ(answerer.texts[0], "The output settings could not be saved: \"" + userDir + "/Setup.ini\" cannot be written.");
}

// A disk that fills up part way through a save: the save is told as failed,
// and the file read next time is the one that was there, not an empty one.
TEST(SetupIniPlaces, ASaveCutShortKeepsTheFileThatWasThere)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("app"));
    const SetupIniPlaces places = setupIniPlaces(dir.file("app") + "/", dir.file("user"));
    // The long HomePage value makes the limit bite. A save carries that key over, so the new text
    // is also more than 8000 characters long and cannot fit into 4096 bytes.
    const std::string before = "[Setup]\nOutputFormat=3\nHomePage=https://x.test/" + std::string(8000, 'x') + "\n";
    writeText(places.programCopy, before);
    OutputSettings s;
    s.outputFormat = 6;
    {
        // The braces keep the limit to the save alone; the checks after them run without it.
        const FileSizeLimit limit(4096);
        EXPECT_EQ(writeOutputSettings(places, s), "");
    }
    // Comparing the whole text shows that the old file was not opened for writing and cut down
    // before the new one was complete.
    EXPECT_EQ(readText(places.programCopy), before);
    EXPECT_EQ(readOutputSettings(places).outputFormat, 3);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("app")), {}), 1);
}

TEST_F(OutputWindowTest, EachFormatShowsItsOwnOptionGroup)
{
    OutputWindow& w = makeWindow();
    // Qt reports a child as visible only while its window is shown, so the visibility checks below
    // need this first.
    showActive(w);
    QGroupBox* groups[] = {w.gifGroup, w.jpegGroup, w.webpGroup, w.bmpGroup, w.tgaGroup, w.tiffGroup, w.icoGroup};
    // Indexed by format number. A null entry is a format without options: it equals none of the
    // groups, so the loop then expects all seven to be hidden.
    QGroupBox* expected[] = {w.gifGroup,  nullptr, w.jpegGroup, w.bmpGroup, w.tgaGroup, w.tiffGroup, nullptr,
                             nullptr,     w.icoGroup, w.webpGroup, nullptr, nullptr, nullptr};
    // Counting down ends on format 0, so the checks after the loop see the window with the GIF
    // group up.
    for (int format = 12; format >= 0; --format) {
        choose(w.formatCombo, format);
        ASSERT_EQ(w.formatCombo->currentIndex(), format);
        for (QGroupBox* group : groups) {
            EXPECT_EQ(group->isVisible(), group == expected[format]) << format << " " << group->objectName().toStdString();
            if (group == expected[format]) {
                // The groups take turns at one and the same place in the window.
                EXPECT_EQ(group->pos(), QPoint(120, 450));
            }
        }
        for (QLabel* hint : {w.gifHintTop, w.gifHintMiddle, w.gifHintBottom})
            EXPECT_EQ(hint->isVisible(), format == 0) << format;
    }
    // The destination and every group choose within their own set.
    click(w.toFolderRadio);
    // A second click on the chosen button must not clear it, or no destination would be chosen.
    click(w.toFolderRadio);
    EXPECT_TRUE(w.toFolderRadio->isChecked());
    click(w.besideVideoRadio);
    EXPECT_FALSE(w.toFolderRadio->isChecked());
    // The defaults of the groups.
    EXPECT_EQ(w.colourReductionCombo->currentText(), "Best Quality (slowest)");
    EXPECT_TRUE(w.ditherCheck->isChecked());
    EXPECT_EQ(w.jpegQualitySlider->value(), 80);
    EXPECT_EQ(w.jpegQualityLabel->text(), "Quality : 80");
    EXPECT_EQ(w.webpQualityLabel->text(), "Quality : 75");
    EXPECT_TRUE(w.webpQualitySlider->isEnabled());
    EXPECT_FALSE(w.webpLosslessCheck->isChecked());
    // Three radio buttons checked at once: a choice in one group must not clear the choice in
    // another.
    EXPECT_TRUE(w.bmpTrueColourRadio->isChecked() && w.tgaTrueColourRadio->isChecked() && w.tiffTrueColourRadio->isChecked());
    EXPECT_FALSE(w.tgaCompressionCheck->isChecked());
    EXPECT_EQ(w.tiffCompressionCombo->currentText(), "UNCOMPRESSED");
    // Size and colours are separate sets within the icon group, so one button of each is on.
    EXPECT_TRUE(w.ico32PixelRadio->isChecked() && w.ico256ColourRadio->isChecked());
    EXPECT_FALSE(w.icoTransparentCheck->isChecked());
    EXPECT_EQ(w.delayEdit->text(), "0.1");
    EXPECT_EQ(w.cycleCombo->currentText(), "Always cycling");

    // The quality label follows the track bar.
    w.jpegQualitySlider->setValue(42);
    EXPECT_EQ(w.jpegQualityLabel->text(), "Quality : 42");
    // Lossless WebP has no quality to choose.
    w.webpLosslessCheck->setChecked(true);
    EXPECT_FALSE(w.webpQualitySlider->isEnabled());
}

TEST_F(OutputWindowTest, DelayFieldTakesNumbersOnly)
{
    OutputWindow& w = makeWindow();
    showActive(w);
    choose(w.delayCombo, 0);  // "No Time Delay"
    EXPECT_EQ(w.delayEdit->text(), "0");
    // The field says 0, but the preview does not run flat out: it ticks every 30 ms.
    EXPECT_EQ(w.previewTimer.interval(), 30);
    EXPECT_TRUE(w.delayEdit->hasFocus());
    // The text is left selected, so that typing replaces it instead of adding to it.
    EXPECT_EQ(w.delayEdit->selectedText(), "0");

    choose(w.delayCombo, 1);  // "0.05 Sec."
    EXPECT_EQ(w.delayEdit->text(), "0.05");
    EXPECT_EQ(w.previewTimer.interval(), 50);

    w.delayEdit->clear();
    // The letters, the minus and the space are dropped one key at a time. What remains of the ten
    // keys is 0, point, 2 and 5, which is 0.25 s or 250 ms.
    QTest::keyClicks(w.delayEdit, "a0b.c2-5 x");
    EXPECT_EQ(w.delayEdit->text(), "0.25");
    EXPECT_EQ(w.previewTimer.interval(), 250);
    QTest::keyClick(w.delayEdit, Qt::Key_Backspace);
    EXPECT_EQ(w.delayEdit->text(), "0.2");

    // A pasted text that is not a number gives the preview its 0.05 s.
    QGuiApplication::clipboard()->setText("1.2.3");
    w.delayEdit->selectAll();
    QTest::keyClick(w.delayEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.delayEdit->text(), "1.2.3");
    EXPECT_EQ(w.previewTimer.interval(), 50);

    // Choosing a colour reduction puts the delay list's value back into the field.
    choose(w.delayCombo, 2);  // "0.1 Sec."
    w.delayEdit->selectAll();
    QTest::keyClicks(w.delayEdit, "0.3");
    EXPECT_EQ(w.delayEdit->text(), "0.3");
    choose(w.colourReductionCombo, 2);
    EXPECT_EQ(w.delayEdit->text(), "0.1");
}
