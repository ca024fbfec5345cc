// Opening a video in the main window: the dialog, the facts, the first frame,
// the controls the open enables, refused and failed files, a file given as
// the program's argument and a file dropped on the window.
#include "tests/windows/MainFormFixture.h"

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

namespace {

using OpenClip = MainFormTest;

// Compares the enabled state of play, pause, stop, previous, next and capture, in that order. An
// opened clip at rest gives {true, false, false, true, true, true}: there is nothing to pause or
// stop yet.
bool transportIs(fw::MainWindow* form, std::array<bool, 6> expected)
{
    const std::array<bool, 6> actual = {form->playButton->isEnabled(), form->pauseButton->isEnabled(),
                                        form->stopButton->isEnabled(), form->previousButton->isEnabled(),
                                        form->nextButton->isEnabled(), form->captureButton->isEnabled()};
    return actual == expected;
}

TEST_F(OpenClip, TheDialogOffersTheVideoFiltersAndOpensTheChosenFile)
{
    QStringList filters;
    QString selected;
    // The answer is set up before the press, since the dialog blocks it. The filters are copied
    // while the dialog is open, because it may be gone afterwards.
    fw::test::whenFileDialog(QString::fromStdString(fw::fixtures::path("counter-25fps-10.04s.mp4")),
                             [&](QFileDialog* dialog) {
                                 filters = dialog->nameFilters();
                                 selected = dialog->selectedNameFilter();
                             });
    press(form->openButton);

    // ASSERT guards the indexing up to filters[7].
    ASSERT_EQ(filters.size(), 8);
    EXPECT_TRUE(filters[0].startsWith("AVI *.avi (*.avi")) << filters[0].toStdString();
    // The selected filter is reported without its patterns, although the same entry in the list,
    // filters[6], carries them.
    EXPECT_EQ(selected, "All Media");
    EXPECT_TRUE(filters[6].startsWith("All Media (*.avi")) << filters[6].toStdString();
    // One lower-case and one upper-case pattern, as file name matching can depend on case.
    EXPECT_TRUE(filters[6].contains("*.mkv") && filters[6].contains("*.MP4"));
    EXPECT_EQ(filters[7], "Other Media *.* (*)");

    EXPECT_EQ(form->pathEdit->text().toStdString(), fw::fixtures::path("counter-25fps-10.04s.mp4"));
    // The last group is milliseconds: 10.04 s at 25 frames per second is 251 frames.
    EXPECT_EQ(form->durationLabel->text(), "00:00:10:040");
    EXPECT_EQ(form->frameCountLabel->text(), "251");
    EXPECT_EQ(form->sizeLabel->text(), "160 x 120");
    EXPECT_EQ(form->aspectLabel->text(), "1.33 : 1");
    EXPECT_EQ(form->frameRateLabel->text(), "25 FPS");
    EXPECT_EQ(form->workAreaLabel->text(), "00:00:10:040");
    EXPECT_EQ(form->totalLabel->text(), "Total about:11 frames.");
    EXPECT_EQ(startText(), "00:00:00");
    // The range edits hold whole seconds, so the 40 ms show in the work area label but not here.
    EXPECT_EQ(endText(), "00:00:10");
    EXPECT_EQ(form->widthSpin->value(), 160);
    EXPECT_EQ(form->heightSpin->value(), 120);
    EXPECT_TRUE(transportIs(form, {true, false, false, true, true, true}));
    EXPECT_TRUE(form->rangeStrip->isVisible());
    // The strip runs between the markers, 11 pixels in from each marker's left side: it starts at
    // 282 + 11 = 293 and ends at 489 + 11 = 500, which makes it 207 wide.
    EXPECT_EQ(form->startMarker->x(), 282);
    EXPECT_EQ(form->endMarker->x(), 489);
    EXPECT_EQ(form->rangeStrip->geometry(), QRect(293, 419, 207, 4));
    EXPECT_TRUE(form->openButton->isEnabled());
    // The preview shows the first frame, fitted into the display.
    EXPECT_EQ(shownCounter(), 0);
    const QImage preview = form->previewImage->picture();
    // Dividing by the pixel ratio gives the size in layout units; on a display with ratio 2 the
    // image itself would be 956 x 642.
    EXPECT_EQ(preview.size() / preview.devicePixelRatio(), QSize(478, 321));
}

TEST_F(OpenClip, CancellingTheDialogChangesNothing)
{
    const QString before = form->pathEdit->text();
    // The cast holds because the next modal window is the file dialog, which is a QDialog.
    whenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    press(form->openButton);
    EXPECT_EQ(form->pathEdit->text(), before);
    EXPECT_FALSE(form->clip.loaded());
    EXPECT_TRUE(form->openButton->isEnabled());
    EXPECT_TRUE(transportIs(form, {false, false, false, false, false, false}));
}

TEST_F(OpenClip, AspectTextsFollowThePictureSize)
{
    // The ratio is rounded to two decimals and loses needless digits: 1280 / 720 = 1.777...
    // becomes 1.78, 480 / 640 becomes .75 without a leading zero, and 720 / 360 becomes a plain 2.
    const struct { const char* fixture; const char* size; const char* aspect; } cases[] = {
        {"size-640x480.mp4", "640 x 480", "1.33 : 1"},
        {"size-1280x720.mp4", "1280 x 720", "1.78 : 1"},
        {"size-480x640.mp4", "480 x 640", ".75 : 1"},
        {"size-720x360.mp4", "720 x 360", "2 : 1"},
    };
    for (const auto& c : cases) {
        openClip(c.fixture);
        EXPECT_EQ(form->sizeLabel->text(), c.size) << c.fixture;
        EXPECT_EQ(form->aspectLabel->text(), c.aspect) << c.fixture;
    }
}

// A name on the command line that is no file is told as missing, not as an unknown format.
TEST_F(OpenClip, AGivenFileThatDoesNotExistIsToldAsMissing)
{
    // A fresh directory guarantees that the name below does not exist.
    fw::test::TempDir dir;
    QString said;
    whenModal([&](QWidget*) {
        said = fw::sure_text;
        press(fw::messageBox->okButton);
    });
    fw::openGivenClip({QStringLiteral("Framewright"), QString::fromStdString(dir.file("no such clip.mp4"))});
    // The file is opened from the event loop rather than inside the call, so the test waits for
    // the message, for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 10000));
    EXPECT_EQ(said, "       The video file does not exist!");
    EXPECT_TRUE(form->pathEdit->text().isEmpty());
}

TEST_F(OpenClip, ARefusedFileKeepsThePreviousClipAndAFailedOneDisablesTheTransport)
{
    openClip("counter-25fps-10s.mp4");
    ASSERT_TRUE(form->clip.loaded());

    // Not a video: refused; the previous clip's facts and buttons stay.
    QString said;
    // The text is read while the box is still up, then OK is pressed; without that press
    // openClip() would not return.
    whenModal([&](QWidget* modal) {
        said = fw::sure_text;
        EXPECT_EQ(modal, fw::messageBox);
        press(fw::messageBox->okButton);
    });
    openClip("text.avi");
    EXPECT_EQ(said, "       Can not be recognize the video format!");
    // A refusal clears the path but nothing else: the 250 frames of the first clip (10 s at 25 per
    // second) and its buttons stay.
    EXPECT_TRUE(form->pathEdit->text().isEmpty());
    EXPECT_EQ(form->frameCountLabel->text(), "250");
    EXPECT_TRUE(transportIs(form, {true, false, false, true, true, true}));

    // A stream that gives no duration: probed, then failed part-way.
    said.clear();
    // The text was emptied first because both failures give the same message; a leftover one would
    // hide a missing second box.
    whenModal([&](QWidget*) {
        said = fw::sure_text;
        press(fw::messageBox->okButton);
    });
    // Kept from before the failing open, because this label, unlike the six facts below, must
    // survive it.
    const QString total = form->totalLabel->text();
    openClip("no-duration.h264");
    EXPECT_EQ(said, "       Can not be recognize the video format!");
    EXPECT_TRUE(form->pathEdit->text().isEmpty());
    // By now the previous clip has been given up, so no transport button may stay enabled.
    EXPECT_TRUE(transportIs(form, {false, false, false, false, false, false}));
    for (QLabel* label : {form->durationLabel, form->frameCountLabel, form->sizeLabel, form->aspectLabel,
                          form->frameRateLabel, form->workAreaLabel})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_EQ(form->totalLabel->text(), total);
    EXPECT_TRUE(form->openButton->isEnabled());
}

TEST_F(OpenClip, AFileNamedAsTheProgramsArgumentOpens)
{
    const QString clip = QString::fromStdString(fw::fixtures::path("counter-25fps-10s.mp4"));
    fw::openGivenClip({QStringLiteral("Framewright")});
    // Gives a queued open the chance to run; without it the check below would pass even if one
    // were pending.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->clip.loaded());

    // As a file address, the way some desktops hand files over.
    fw::openGivenClip({QStringLiteral("Framewright"), QUrl::fromLocalFile(clip).toString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->clip.loaded(); }, 5000));
    // The edit shows the local path, not the file address that was passed in.
    EXPECT_EQ(form->pathEdit->text(), clip);
    EXPECT_EQ(form->frameCountLabel->text(), "250");
}

TEST_F(OpenClip, AVideoDroppedOnTheWindowOpens)
{
    const QString clip = QString::fromStdString(fw::fixtures::path("counter-25fps-10s.mp4"));
    // Both events below keep a pointer to this object, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(clip)});
    // Dropped on the preview, a control that takes no drops of its own.
    const QPoint at(100, 100);
    // The enter event has to come first: Qt offers it to the parents of a widget that takes no
    // drops, and the drop then goes to the widget that accepted it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->previewImage, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->previewImage, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->clip.loaded(); }, 5000));
    EXPECT_EQ(form->pathEdit->text(), clip);

    // Something that is not a local file is not taken.
    QMimeData text;
    // Carries text but no addresses, so there is no file to open and the enter event must be left
    // unaccepted.
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->previewImage, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
