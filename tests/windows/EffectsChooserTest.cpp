/*
 * Drives the effects chooser through the main window's own buttons and checks where it stands,
 * what a picked effect does to the preview and what closing it leaves behind. SetUp() fetches the
 * chooser and shows the main window; most tests then call slideOut() before they pick, close or
 * move. A click on the effects button returns after the slide has finished, so whatever must be
 * seen during the slide is put on a timer beforehand. The last test runs the application's event
 * loop itself.
 */
#include "tests/windows/WithMainWindow.h"

#include "app/core/Effects.h"
#include "app/windows/EffectsChooser.h"
#include "ui/Skin.h"

#include <map>

namespace {

class EffectsChooser : public WithMainWindow {
protected:
    void SetUp() override
    {
        WithMainWindow::SetUp();
        // Borrowed from the program's global, and read after the base SetUp; the fixture never
        // deletes it.
        chooser = fw::effectsChooser;
        form->show();
        form->move(200, 150);
    }

    // Opens the chooser with the main window's effects button; returns once it is out.
    void slideOut()
    {
        click(form->effectButton);
        // A failing ASSERT in a helper leaves just the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(chooser->isVisible());
        ASSERT_TRUE(fw::followMoves);
    }

    // Where the chooser belongs once a move has been followed, overlapping the main window by two
    // pixel columns. With the window 805 wide at (320, 240) that is 320 + 805 - 2 = 1123, so
    // (1123, 240).
    QPoint joined() const { return QPoint(form->x() + form->width() - 2, form->y()); }

    // The preview's pixel in the middle of the picture.
    QColor shownMiddle() const
    {
        const QImage& shown = form->previewImage->picture();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    fw::EffectsChooser* chooser = nullptr;
};

TEST_F(EffectsChooser, SlidesOutOfTheMainWindowsRightEdgeWithTheEffectsButtonDisabled)
{
    // Just shown, before the first step of the slide: nothing of it shows yet.
    bool disabledWhileOut = false;
    bool nothingShown = false;
    // Has to be queued before the click: the click blocks for the whole slide, and the timer fires
    // from the events handled meanwhile.
    QTimer::singleShot(0, [&] {
        disabledWhileOut = !form->effectButton->isEnabled();
        nothingShown = chooser->isVisible() && !chooser->mask().intersects(chooser->rect());
    });
    click(form->effectButton);
    EXPECT_TRUE(nothingShown);
    EXPECT_TRUE(disabledWhileOut);
    EXPECT_FALSE(form->effectButton->isEnabled());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(fw::followMoves);
    // The slide ends with an overlap of one column, not the two that joined() expects after a
    // move.
    EXPECT_EQ(chooser->pos(), QPoint(form->x() + form->width() - 1, form->y()));
    EXPECT_EQ(chooser->size(), QSize(214, 544));
    // Fully out: the whole face shows but for its rounded corners.
    const QRegion shape = chooser->mask();
    EXPECT_TRUE(shape.contains(QPoint(1, 272)));
    EXPECT_TRUE(shape.contains(QPoint(107, 0)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(213, 543)));

    // The twelve effect buttons in tag order, the close button at the top.
    for (int tag = 0; tag < 12; ++tag) {
        EXPECT_EQ(chooser->effectButtons[size_t(tag)]->geometry(), QRect(8, 36 + 40 * tag, 192, 40));
        EXPECT_EQ(chooser->effectButtons[size_t(tag)]->tag, tag);
    }
    EXPECT_EQ(chooser->effectButtons[3]->objectName(), QStringLiteral("embossButton"));
    EXPECT_EQ(chooser->closeButton->geometry(), QRect(149, 1, 56, 22));
}

TEST_F(EffectsChooser, PickingAnEffectShowsItAndRedrawsThePreview)
{
    open("sample.mp4");
    const QColor plain = shownMiddle();
    std::map<std::string, QColor> shown;
    // Tag 0 comes last, so its pixel is taken after eleven other effects have been on. Had effects
    // piled up on each other, the comparisons with the plain pixel below would fail.
    for (int tag : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}) {
        const std::string name = fw::kEffectNames[size_t(tag)];
        SCOPED_TRACE(name);
        slideOut();
        click(chooser->effectButtons[size_t(tag)]);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_TRUE(form->effectButton->isEnabled());
        EXPECT_EQ(form->effectNameLabel->text().toStdString(), name);
        EXPECT_EQ(form->clip.effectName, name);
        EXPECT_EQ(form->effectIcon->picture(), fw::ui::skin::effectIcon(tag));
        shown[name] = shownMiddle();
    }
    // The same picture shown again with each effect (the preview's grey).
    ASSERT_FALSE(plain.red() == plain.green() && plain.green() == plain.blue()) << "a coloured pixel is needed";
    EXPECT_EQ(shown["None"], plain);
    EXPECT_EQ(shown["Invert"], QColor(255 - plain.red(), 255 - plain.green(), 255 - plain.blue()));
    EXPECT_EQ(shown["Red"], QColor(plain.red(), 0, 0));
    EXPECT_EQ(shown["Green"], QColor(0, plain.green(), 0));
    EXPECT_EQ(shown["Blue"], QColor(0, 0, plain.blue()));
    // Each channel is scaled and cut to a whole number before the sum. For 200, 100, 50 that gives
    // 67 + 33 + 16 = 116, while scaling the sum of 350 would give 118.
    const int grey = (plain.red() * 22102 >> 16) + (plain.green() * 22102 >> 16) + (plain.blue() * 22102 >> 16);
    EXPECT_EQ(shown["GrayScale"], QColor(grey, grey, grey));
}

TEST_F(EffectsChooser, TheEffectsButtonComesBackHoweverTheChooserCloses)
{
    const std::function<void()> closings[] = {
        [&] { click(chooser->closeButton); },
        [&] { QTest::keyClick(chooser, Qt::Key_Escape); },
        [&] { chooser->close(); },
    };
    for (const auto& close : closings) {
        slideOut();
        ASSERT_FALSE(form->effectButton->isEnabled());
        close();
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_TRUE(form->effectButton->isEnabled());
    }
    // No effect was picked in any round, so the name has not changed.
    EXPECT_EQ(form->effectNameLabel->text(), QStringLiteral("None"));
}

TEST_F(EffectsChooser, TheTwoWindowsFollowEachOthersMoves)
{
    slideOut();
    form->move(320, 240);
    QTRY_COMPARE(chooser->pos(), joined());

    chooser->move(700, 90);
    QTRY_COMPARE(form->pos(), QPoint(700 - form->width() + 2, 90));
    // The main window's own move must not push the chooser on in turn; the two offsets cancel out,
    // so the pair comes to rest.
    EXPECT_EQ(chooser->pos(), QPoint(700, 90));
}

TEST_F(EffectsChooser, ClosingTheMainWindowEndsTheProgramWithTheChooserOut)
{
    slideOut();
    bool ended = true;
    // Queued so that the close happens inside exec(); a quit requested before the loop runs would
    // have no effect.
    QTimer::singleShot(0, form, [this] { form->close(); });
    QTimer stillRunning;  // the program would not end by itself
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, [&] {
        ended = false;
        QApplication::quit();
    });
    stillRunning.start(20000);
    QApplication::exec();
    EXPECT_TRUE(ended);
}

} // namespace
