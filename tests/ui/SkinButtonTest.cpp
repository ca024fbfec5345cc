/*
 * Checks a button that draws one of four faces cut from a picture strip and fades between the
 * normal and hover faces. The tests send mouse and pointer events, then compare a pixel of the
 * button's own surface with the solid colour of the expected face or with a blend worked out
 * separately. Fades are stepped by calling fadeStep() directly, so results depend on the tick
 * count and not on real time. The last test feeds blendFaces() every pair of channel values,
 * without a button.
 */
#include "ui/SkinButton.h"

#include <QEnterEvent>
#include <QPicture>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using fw::ui::SkinButton;

// A strip of four solid faces, easy to tell apart pixel by pixel.
const QRgb kFaces[4] = {qRgb(20, 200, 90), qRgb(240, 30, 160), qRgb(5, 5, 250), qRgb(128, 128, 128)};

// Faces lie side by side in the order of kFaces, so face k starts at x = k * faceWidth. That order
// has to match the button's state values, because the tests index kFaces with them.
QImage strip(int faceWidth, int height)
{
    QImage image(faceWidth * 4, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int k = 0; k < 4; ++k)
        painter.fillRect(k * faceWidth, 0, faceWidth, height, QColor(kFaces[k]));
    return image;
}

// Reads the button's surface, not the screen. The alpha byte is forced to 255 because qRgb() sets
// it, and the comparison covers all 32 bits.
QRgb shown(const SkinButton& button) { return button.surface().pixel(3, 3) | 0xff000000u; }

// The fade's blend computed independently: N + floor(L * (V - N) / 256).
QRgb blended(QRgb normal, QRgb hover, int level)
{
    // The division is done in floating point and floored, since integer division would round
    // negative differences towards zero. Green going from 200 to 30 at level 10 gives -1700 / 256
    // = -6.64, hence -7 and 193; truncation would give 194.
    auto mix = [level](int n, int v) { return n + int(std::floor(level * (v - n) / 256.0)); };
    return qRgb(mix(qRed(normal), qRed(hover)), mix(qGreen(normal), qGreen(hover)),
                mix(qBlue(normal), qBlue(hover)));
}

// sendEvent() delivers before it returns, so the button has reacted by the next line and no real
// pointer is involved.
void enter(QWidget* w)
{
    QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(w, &event);
}

void leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

// The window is the button's parent and deletes it, so the raw pointer needs no cleanup. `window`
// must stay declared before `button`, whose initialiser takes its address.
struct ShownButton {
    QWidget window;
    SkinButton* button = new SkinButton(&window);
    explicit ShownButton(int faceWidth = 34, int height = 31)
    {
        button->setPicture(strip(faceWidth, height));
        window.resize(200, 100);
        window.show();
    }
};

TEST(SkinButton, TakesItsSizeFromTheFaceStrip)
{
    struct Case { QSize picture; QSize button; };
    // The width is a quarter of the picture's, rounded down: 7 / 4 gives 1 and the three spare
    // columns are dropped.
    for (const Case& c : {Case{{136, 31}, {34, 31}}, Case{{400, 50}, {100, 50}}, Case{{7, 3}, {1, 3}},
                          Case{{268, 21}, {67, 21}}}) {
        SkinButton button;
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::white);
        button.setPicture(picture);
        EXPECT_EQ(button.size(), c.button) << c.picture.width() << "x" << c.picture.height();
        EXPECT_TRUE(button.animated());
    }
}

TEST(SkinButton, PictureWithoutSizeKeepsTheDesignedSizeAndNoAnimation)
{
    SkinButton button;
    EXPECT_EQ(button.size(), QSize(105, 105));
    button.setPicture(QImage());
    EXPECT_EQ(button.size(), QSize(105, 105));
    EXPECT_FALSE(button.animated());
}

TEST(SkinButton, ShowsTheFaceOfEachState)
{
    ShownButton b;
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);

    QTest::mousePress(b.button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Pressed]);
    QTest::mouseRelease(b.button, Qt::LeftButton, {}, QPoint(5, 5));
    // The hover face follows a release even though no enter event was sent.
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Hover]);

    b.button->setEnabled(false);
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Disabled]);
    b.button->setEnabled(true);
    // Enabling goes back to the normal face, not to the hover face shown before disabling.
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);
}

TEST(SkinButton, FadesInTickByTickThenShowsTheHoverFace)
{
    ShownButton b;
    enter(b.button);
    ASSERT_TRUE(b.button->fadeTimer().isActive());
    EXPECT_EQ(b.button->fadeTimer().interval(), 10);
    // Each tick draws at the current level and then adds 10, so the first one still shows the pure
    // normal face. These 25 ticks draw levels 0 to 240 and leave the level at 250.
    for (int level = 0; level <= 240; level += 10) {
        b.button->fadeStep();
        ASSERT_EQ(shown(*b.button), blended(kFaces[0], kFaces[1], level)) << "level " << level;
        ASSERT_TRUE(b.button->fadingIn());
    }
    // The 26th tick blends at 250, passes 255 and ends on the pure hover face.
    b.button->fadeStep();
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Hover]);
    EXPECT_EQ(b.button->fadeLevel(), 255);
    EXPECT_FALSE(b.button->fadeTimer().isActive());
    EXPECT_FALSE(b.button->fadingIn());
}

TEST(SkinButton, FadesOutFrom255Down)
{
    ShownButton b;
    enter(b.button);
    while (b.button->fadingIn())
        b.button->fadeStep();
    leave(b.button);
    // The first tick out blends at 255, which is not quite the hover face: red is 20 + floor(255 *
    // 220 / 256) = 239, not 240. The 25 ticks draw 255 down to 15 and leave the level at 5, so the
    // next one ends the fade.
    for (int level = 255; level > 5; level -= 10) {
        b.button->fadeStep();
        ASSERT_EQ(shown(*b.button), blended(kFaces[0], kFaces[1], level)) << "level " << level;
        ASSERT_TRUE(b.button->fadingOut());
    }
    b.button->fadeStep();
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);
    EXPECT_EQ(b.button->fadeLevel(), 0);
    EXPECT_FALSE(b.button->fadeTimer().isActive());
}

TEST(SkinButton, LeavingMidFadeReversesFromTheLevelReached)
{
    ShownButton b;
    enter(b.button);
    for (int i = 0; i < 6; ++i)
        b.button->fadeStep(); // showed 0..50, now at 60
    leave(b.button);
    EXPECT_TRUE(b.button->fadingOut());
    EXPECT_FALSE(b.button->fadingIn());
    b.button->fadeStep();
    // Reversing keeps the level: this tick draws 60 and moves to 50, the next draws 50 and moves
    // to 40. After the pointer returns, a tick draws 40 and climbs to 50 again.
    EXPECT_EQ(shown(*b.button), blended(kFaces[0], kFaces[1], 60));
    b.button->fadeStep();
    EXPECT_EQ(shown(*b.button), blended(kFaces[0], kFaces[1], 50));
    enter(b.button);
    b.button->fadeStep();
    EXPECT_EQ(shown(*b.button), blended(kFaces[0], kFaces[1], 40));
    EXPECT_EQ(b.button->fadeLevel(), 50);
}

TEST(SkinButton, PressStopsAFadeAndReleaseShowsHover)
{
    ShownButton b;
    enter(b.button);
    for (int i = 0; i < 3; ++i)
        b.button->fadeStep();
    QTest::mousePress(b.button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b.button->fadeTimer().isActive());
    EXPECT_FALSE(b.button->fadingIn());
    // A press jumps the level from 30 to the hover end instead of leaving it where the fade
    // stopped.
    EXPECT_EQ(b.button->fadeLevel(), 255);
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Pressed]);
}

TEST(SkinButton, ClicksOnlyWhenReleasedOverTheButton)
{
    struct Case { QPoint release; int clicks; };
    // The face is 34 x 31, so (33, 30) is the last pixel inside, while the other two misses lie to
    // the right and above.
    for (const Case& c : {Case{{5, 5}, 1}, Case{{33, 30}, 1}, Case{{60, 5}, 0}, Case{{5, -4}, 0}}) {
        ShownButton b;
        QSignalSpy clicks(b.button, &SkinButton::clicked);
        QTest::mousePress(b.button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(b.button, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(clicks.count(), c.clicks) << c.release.x() << "," << c.release.y();
        // Released anywhere, the button shows its hover face.
        EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Hover]);
    }
}

TEST(SkinButton, OtherMouseButtonsChangeNoFaceAndDoNotClick)
{
    ShownButton b;
    QSignalSpy clicks(b.button, &SkinButton::clicked);
    QSignalSpy downs(b.button, &SkinButton::mousePressed);
    QTest::mousePress(b.button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);
    QTest::mouseRelease(b.button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);
    EXPECT_EQ(clicks.count(), 0);
    // The press signal is sent for the right button too; only the face and the click are reserved
    // for the left one.
    EXPECT_EQ(downs.count(), 1);
}

TEST(SkinButton, DisabledButtonKeepsItsFaceButReportsEntryAndExit)
{
    ShownButton b;
    b.button->setEnabled(false);
    QSignalSpy entered(b.button, &SkinButton::pointerEntered);
    QSignalSpy left(b.button, &SkinButton::pointerLeft);
    enter(b.button);
    EXPECT_FALSE(b.button->fadeTimer().isActive());
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Disabled]);
    leave(b.button);
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Disabled]);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

TEST(SkinButton, DisabledButtonReportsRealPointerCrossings)
{
    // Pointer moves over the window, dispatched by Qt as on a desktop.
    ShownButton b;
    // The button now covers x 50 to 83 and y 30 to 60, so of the moves below only (60, 40) is over
    // it, giving one entry and one exit.
    b.button->move(50, 30);
    b.button->setEnabled(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.window));
    QSignalSpy entered(b.button, &SkinButton::pointerEntered);
    QSignalSpy left(b.button, &SkinButton::pointerLeft);
    QTest::mouseMove(&b.window, QPoint(5, 5));
    QTest::mouseMove(&b.window, QPoint(60, 40));
    QTest::mouseMove(&b.window, QPoint(5, 5));
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Disabled]);
}

TEST(SkinButton, WithoutAnimationFacesSwapAtOnce)
{
    ShownButton b;
    b.button->setAnimated(false);
    enter(b.button);
    EXPECT_FALSE(b.button->fadeTimer().isActive());
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Hover]);
    leave(b.button);
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);
}

TEST(SkinButton, CaptionSitsLeftOfCentreBelowY9AndSurvivesTheFade)
{
    ShownButton b(200, 40);
    b.button->setTextColour(QColor(255, 255, 0));
    b.button->setText(QStringLiteral("OK"));
    // Bounds the pixels that are exactly the text colour; softened glyph edges are skipped. No
    // face is yellow, so a match can only come from the caption. If nothing matches, the box stays
    // empty, which the assertion below catches.
    auto captionBox = [&] {
        QRect box;
        const QImage& s = b.button->surface();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if ((s.pixel(x, y) & 0xffffff) == 0xffff00)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect box = captionBox();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.top(), 9);
    // Centred on width / 2 - 20, within a pixel or two of glyph bearing.
    EXPECT_NEAR(box.center().x(), 200 / 2 - 20, 3);
    enter(b.button);
    for (int i = 0; i < 8; ++i) {
        b.button->fadeStep();
        // An unchanged box after each tick shows that the caption is drawn at full colour over
        // every blend, not faded or shifted with the faces.
        EXPECT_EQ(captionBox(), box) << "tick " << i;
    }
}

TEST(SkinButton, PictureCanvasNeedsABitmap)
{
    SkinButton button;
    button.resize(40, 12);
    // With no picture set, asking for the canvas yields a bitmap of the button's current size.
    QImage& canvas = button.pictureCanvas();
    EXPECT_EQ(canvas.size(), QSize(40, 12));

    QPicture drawing;
    // The temporary painter ends with this statement, which completes the recording before the
    // picture is handed over.
    QPainter(&drawing).drawRect(0, 0, 80, 10);
    button.setPicture(drawing);
    try {
        button.pictureCanvas();
        FAIL() << "no error for a picture that is not a bitmap";
    } catch (const fw::ui::InvalidOperation& error) {
        EXPECT_STREQ(error.what(), "Can only modify an image if it contains a bitmap");
    }
}

TEST(SkinButton, DrawingThroughThePictureCanvasShowsAfterRepaint)
{
    ShownButton b;
    // Only the first 34 columns are painted, which is the normal face of the strip. The surface
    // keeps its old pixels until a state change draws the face again, hence the disabling and
    // enabling below.
    QPainter(&b.button->pictureCanvas()).fillRect(0, 0, 34, 31, QColor(1, 2, 3));
    EXPECT_EQ(shown(*b.button), kFaces[SkinButton::Normal]);
    b.button->setEnabled(false);
    b.button->setEnabled(true);
    EXPECT_EQ(shown(*b.button), qRgb(1, 2, 3));
}

TEST(BlendFaces, StaysBetweenTheTwoFacesAtEveryLevel)
{
    QImage work(256, 256, QImage::Format_RGB888), hover(256, 256, QImage::Format_RGB888);
    for (int level = 0; level < 256; level += 5) {
        for (int n = 0; n < 256; ++n)
            for (int v = 0; v < 256; ++v) {
                // Row n and column v hold one pair each, so a single 256 x 256 image covers all
                // combinations. blendFaces() writes its result into `work`, so it has to be
                // refilled for each level.
                work.setPixel(v, n, qRgb(n, n, n));
                hover.setPixel(v, n, qRgb(v, v, v));
            }
        fw::ui::blendFaces(work, hover, level);
        for (int n = 0; n < 256; ++n)
            for (int v = 0; v < 256; ++v) {
                const int got = qRed(work.pixel(v, n));
                ASSERT_EQ(got, n + int(std::floor(level * (v - n) / 256.0))) << level << " " << n << " " << v;
                // Rounding down must not overshoot the darker face: n = 1, v = 0 at level 5 gives
                // 1 + floor(-5 / 256) = 0, just on the limit.
                ASSERT_GE(got, std::min(n, v));
                ASSERT_LE(got, std::max(n, v));
            }
    }
}

} // namespace
