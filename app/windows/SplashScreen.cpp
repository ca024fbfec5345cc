/*
 * Runs the splash as a small state machine on the event loop, without blocking between steps. A
 * show event restarts it at level 0; fadeTimer then steps splashLevel, and holdTimer switches
 * splashFadingOut so that later steps count down. Picture clicks go through the same two timers
 * and fields, so both routes must leave only one timer running. Going below zero closes the
 * dialog, which also ends a modal exec().
 */
#include "app/windows/SplashScreen.h"

#include "ui/Skin.h"

namespace fw {

SplashScreen* splashScreen = nullptr;

SplashScreen::SplashScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashScreen"));
    setWindowTitle(QStringLiteral("Framewright"));
    pictureImage = new ui::SkinImage(this);
    pictureImage->setPicture(ui::skin::splashPicture());
    pictureImage->setGeometry(0, 0, 400, 220);
    setFixedSize(400, 220);
    // Starts fully transparent, so the first showing does not flash the picture before the fade.
    setOpacity(0);

    fadeTimer.setInterval(30);
    holdTimer.setInterval(2000);
    connect(&fadeTimer, &QTimer::timeout, this, &SplashScreen::onFadeStep);
    connect(&holdTimer, &QTimer::timeout, this, &SplashScreen::onHoldEnded);
    connect(pictureImage, &ui::SkinImage::mousePressed, this, &SplashScreen::onPictureClicked);
    connect(pictureImage, &ui::SkinImage::mouseReleased, this, &SplashScreen::onPictureClicked);
}

void SplashScreen::setOpacity(int level)
{
    opacity_ = level & 0xFF;
    setWindowOpacity(opacity_ / 255.0);
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startFadeIn();
}

void SplashScreen::startFadeIn()
{
    fadeTimer.start();
    splashLevel = 0;
    splashFadingOut = false;
}

void SplashScreen::onFadeStep()
{
    // Steps of 15 from 0 show 255 on the eighteenth tick and leave 270, so the nineteenth enters
    // here. The clamp must precede setOpacity, whose mask would turn 270 into 14.
    if (splashLevel > 255) {
        splashLevel = 255;
        fadeTimer.stop();
        holdTimer.start();
    }
    setOpacity(splashLevel);
    splashLevel += splashFadingOut ? -10 : 15;
    if (splashLevel < 0) {
        // Stop here: further ticks would wrap the opacity back to nearly full.
        fadeTimer.stop();
        close();
    }
}

void SplashScreen::onHoldEnded()
{
    splashFadingOut = true;
    holdTimer.stop();
    fadeTimer.start();
}

void SplashScreen::onPictureClicked()
{
    // During the fade-out neither branch applies, so clicks then change nothing.
    if (fadeTimer.isActive() && !splashFadingOut) {
        splashLevel = 255;
        fadeTimer.stop();
        holdTimer.start();
        setOpacity(255);
    } else if (holdTimer.isActive()) {
        splashFadingOut = true;
        holdTimer.stop();
        fadeTimer.start();
    }
}

} // namespace fw
