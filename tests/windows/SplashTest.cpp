#include "app/windows/SplashScreen.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using fw::SplashScreen;

// Runs the fade timer's ticks by hand while it runs, recording the opacity
// each tick gives the window.
std::vector<int> tickWhileFading(SplashScreen& splash, int limit = 100)
{
    std::vector<int> seen;
    while (splash.fadeTimer.isActive() && int(seen.size()) < limit) {
        splash.onFadeStep();
        seen.push_back(splash.opacity());
    }
    return seen;
}

std::vector<int> range(int from, int to, int step)
{
    std::vector<int> values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values.push_back(v);
    return values;
}

TEST(Splash, FadesInHoldsTwiceThenFadesOutAndCloses)
{
    SplashScreen splash;
    EXPECT_EQ(splash.fadeTimer.interval(), 30);
    EXPECT_EQ(splash.holdTimer.interval(), 2000);
    splash.show();
    ASSERT_TRUE(splash.fadeTimer.isActive());
    EXPECT_FALSE(splash.holdTimer.isActive());

    // Fade in: 0, 15, ... 255; the next tick finds the level past 255 and
    // hands over to the hold timer, showing full opacity.
    std::vector<int> fadeIn = range(0, 255, 15);
    fadeIn.push_back(255);
    EXPECT_EQ(tickWhileFading(splash), fadeIn);
    EXPECT_TRUE(splash.holdTimer.isActive());

    // First hold over: one tick at full opacity again, then the second hold.
    splash.onHoldEnded();
    EXPECT_EQ(tickWhileFading(splash), std::vector<int>{255});
    EXPECT_TRUE(splash.holdTimer.isActive());

    // Second hold over: fade out from 245 in steps of 10, then close.
    splash.onHoldEnded();
    EXPECT_EQ(tickWhileFading(splash), range(245, 5, -10));
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, ClickDuringFadeInJumpsToFullAndReleaseStartsTheFadeOut)
{
    SplashScreen splash;
    splash.show();
    for (int i = 0; i < 4; ++i)
        splash.onFadeStep();
    EXPECT_EQ(splash.opacity(), 45);

    QTest::mousePress(splash.pictureImage, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(splash.opacity(), 255);
    EXPECT_FALSE(splash.fadeTimer.isActive());
    EXPECT_TRUE(splash.holdTimer.isActive());

    QTest::mouseRelease(splash.pictureImage, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(splash.splashFadingOut);
    EXPECT_FALSE(splash.holdTimer.isActive());
    std::vector<int> fadeOut = range(255, 5, -10);
    EXPECT_EQ(tickWhileFading(splash), fadeOut);
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, ClickDuringAHoldStartsTheFadeOut)
{
    SplashScreen splash;
    splash.show();
    tickWhileFading(splash);
    ASSERT_TRUE(splash.holdTimer.isActive());
    QTest::mouseClick(splash.pictureImage, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(splash.splashFadingOut);
    EXPECT_TRUE(splash.fadeTimer.isActive());
    // The level still stands past 255 from the fade-in, so the next tick
    // shows full opacity and holds once more before the fade-out.
    EXPECT_EQ(tickWhileFading(splash), std::vector<int>{255});
    ASSERT_TRUE(splash.holdTimer.isActive());
    splash.onHoldEnded();
    EXPECT_EQ(tickWhileFading(splash), range(245, 5, -10));
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, LeftAloneItClosesByItself)
{
    SplashScreen splash;
    splash.show();
    // Both holds and both fades: a little over four and a half seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 15000));
    EXPECT_EQ(splash.opacity(), 5);
}

} // namespace
