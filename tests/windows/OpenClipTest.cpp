// Opening a video in the main window: the dialog, the facts, the first frame,
// the controls the open enables, refused and failed files, a file given as
// the program's argument and a file dropped on the window.
#include "tests/windows/MainFormFixture.h"

#include "tests/support/FileDialogAnswer.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

namespace {

using OpenClip = MainFormTest;

bool transportIs(fw::TForm1* form, std::array<bool, 6> expected)
{
    const std::array<bool, 6> actual = {form->PLAY_BUTTON->isEnabled(), form->PAUSE_BUTTON->isEnabled(),
                                        form->STOP_BUTTON->isEnabled(), form->PREV_BUTTON->isEnabled(),
                                        form->NEXT_BUTTON->isEnabled(), form->CAP_BUTTON->isEnabled()};
    return actual == expected;
}

TEST_F(OpenClip, TheDialogOffersTheVideoFiltersAndOpensTheChosenFile)
{
    QStringList filters;
    QString selected;
    fw::test::whenFileDialog(QString::fromStdString(fw::fixtures::path("counter-25fps-10.04s.mp4")),
                             [&](QFileDialog* dialog) {
                                 filters = dialog->nameFilters();
                                 selected = dialog->selectedNameFilter();
                             });
    press(form->OPEN_BUTTON);

    ASSERT_EQ(filters.size(), 8);
    EXPECT_TRUE(filters[0].startsWith("AVI *.avi (*.avi")) << filters[0].toStdString();
    EXPECT_EQ(selected, "All Media");
    EXPECT_TRUE(filters[6].startsWith("All Media (*.avi")) << filters[6].toStdString();
    EXPECT_TRUE(filters[6].contains("*.mkv") && filters[6].contains("*.MP4"));
    EXPECT_EQ(filters[7], "Other Media *.* (*)");

    EXPECT_EQ(form->path->text().toStdString(), fw::fixtures::path("counter-25fps-10.04s.mp4"));
    EXPECT_EQ(form->duration_info->text(), "00:00:10:040");
    EXPECT_EQ(form->frame_info->text(), "251");
    EXPECT_EQ(form->size_info->text(), "160 x 120");
    EXPECT_EQ(form->aspect_info->text(), "1.33 : 1");
    EXPECT_EQ(form->fps_info->text(), "25 FPS");
    EXPECT_EQ(form->work_info->text(), "00:00:10:040");
    EXPECT_EQ(form->total_info->text(), "Total about:11 frames.");
    EXPECT_EQ(startText(), "00:00:00");
    EXPECT_EQ(endText(), "00:00:10");
    EXPECT_EQ(form->pic_width->value(), 160);
    EXPECT_EQ(form->pic_height->value(), 120);
    EXPECT_TRUE(transportIs(form, {true, false, false, true, true, true}));
    EXPECT_TRUE(form->work_image->isVisible());
    EXPECT_EQ(form->Panel1->x(), 282);
    EXPECT_EQ(form->Panel2->x(), 489);
    EXPECT_EQ(form->work_image->geometry(), QRect(293, 419, 207, 4));
    EXPECT_TRUE(form->OPEN_BUTTON->isEnabled());
    // The preview shows the first frame, fitted into the display.
    EXPECT_EQ(shownCounter(), 0);
    const QImage preview = form->display->picture();
    EXPECT_EQ(preview.size() / preview.devicePixelRatio(), QSize(478, 321));
}

TEST_F(OpenClip, CancellingTheDialogChangesNothing)
{
    const QString before = form->path->text();
    whenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    press(form->OPEN_BUTTON);
    EXPECT_EQ(form->path->text(), before);
    EXPECT_FALSE(form->clip.loaded());
    EXPECT_TRUE(form->OPEN_BUTTON->isEnabled());
    EXPECT_TRUE(transportIs(form, {false, false, false, false, false, false}));
}

TEST_F(OpenClip, AspectTextsFollowThePictureSize)
{
    const struct { const char* fixture; const char* size; const char* aspect; } cases[] = {
        {"size-640x480.mp4", "640 x 480", "1.33 : 1"},
        {"size-1280x720.mp4", "1280 x 720", "1.78 : 1"},
        {"size-480x640.mp4", "480 x 640", ".75 : 1"},
        {"size-720x360.mp4", "720 x 360", "2 : 1"},
    };
    for (const auto& c : cases) {
        openClip(c.fixture);
        EXPECT_EQ(form->size_info->text(), c.size) << c.fixture;
        EXPECT_EQ(form->aspect_info->text(), c.aspect) << c.fixture;
    }
}

TEST_F(OpenClip, ARefusedFileKeepsThePreviousClipAndAFailedOneDisablesTheTransport)
{
    openClip("counter-25fps-10s.mp4");
    ASSERT_TRUE(form->clip.loaded());

    // Not a video: refused; the previous clip's facts and buttons stay.
    QString said;
    whenModal([&](QWidget* modal) {
        said = fw::sure_text;
        EXPECT_EQ(modal, fw::sure_Form);
        press(fw::sure_Form->OK_button);
    });
    openClip("text.avi");
    EXPECT_EQ(said, "       Can not be recognize the video format!");
    EXPECT_TRUE(form->path->text().isEmpty());
    EXPECT_EQ(form->frame_info->text(), "250");
    EXPECT_TRUE(transportIs(form, {true, false, false, true, true, true}));

    // A stream that gives no duration: probed, then failed part-way.
    said.clear();
    whenModal([&](QWidget*) {
        said = fw::sure_text;
        press(fw::sure_Form->OK_button);
    });
    const QString total = form->total_info->text();
    openClip("no-duration.h264");
    EXPECT_EQ(said, "       Can not be recognize the video format!");
    EXPECT_TRUE(form->path->text().isEmpty());
    EXPECT_TRUE(transportIs(form, {false, false, false, false, false, false}));
    for (QLabel* label : {form->duration_info, form->frame_info, form->size_info, form->aspect_info,
                          form->fps_info, form->work_info})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_EQ(form->total_info->text(), total);
    EXPECT_TRUE(form->OPEN_BUTTON->isEnabled());
}

TEST_F(OpenClip, AFileNamedAsTheProgramsArgumentOpens)
{
    const QString clip = QString::fromStdString(fw::fixtures::path("counter-25fps-10s.mp4"));
    fw::openGivenClip({QStringLiteral("Framewright")});
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->clip.loaded());

    // As a file address, the way some desktops hand files over.
    fw::openGivenClip({QStringLiteral("Framewright"), QUrl::fromLocalFile(clip).toString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->clip.loaded(); }, 5000));
    EXPECT_EQ(form->path->text(), clip);
    EXPECT_EQ(form->frame_info->text(), "250");
}

TEST_F(OpenClip, AVideoDroppedOnTheWindowOpens)
{
    const QString clip = QString::fromStdString(fw::fixtures::path("counter-25fps-10s.mp4"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(clip)});
    // Dropped on the preview, a control that takes no drops of its own.
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->display, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->display, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->clip.loaded(); }, 5000));
    EXPECT_EQ(form->path->text(), clip);

    // Something that is not a local file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->display, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
