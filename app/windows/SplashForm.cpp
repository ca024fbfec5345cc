/*
 * Shows the start-up picture in a frameless window whose opacity is driven by two timers. Showing
 * the window starts Timer1, whose ticks move splashLevel up or down and pass it to setOpacity;
 * Timer2 times the hold and then turns the direction round through splashFadingOut. The timers
 * hand over to each other, each handler stopping one as it starts the other, and the window closes
 * itself once the level drops below zero.
 */
#include "app/windows/SplashForm.h"

#include "ui/Skin.h"

namespace fw {

Tlogo_flash* logo_flash = nullptr;

Tlogo_flash::Tlogo_flash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("logo_flash"));
    setWindowTitle(QStringLiteral("Framewright"));
    Image1 = new ui::TVekImage(this);
    Image1->setPicture(ui::skin::splashPicture());
    Image1->setGeometry(0, 0, 400, 220);
    setFixedSize(400, 220);
    setOpacity(0);

    Timer1.setInterval(30);
    Timer2.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, &Tlogo_flash::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &Tlogo_flash::Timer2Timer);
    connect(Image1, &ui::TVekImage::OnMouseDown, this, &Tlogo_flash::Image1MouseDownOrUp);
    connect(Image1, &ui::TVekImage::OnMouseUp, this, &Tlogo_flash::Image1MouseDownOrUp);
}

void Tlogo_flash::setOpacity(int level)
{
    // Only the low byte is kept, so a level outside 0..255 wraps: 270 would show as 14.
    opacity_ = level & 0xFF;
    setWindowOpacity(opacity_ / 255.0);
}

void Tlogo_flash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tlogo_flash::FormShow()
{
    // The timer can fire only once control is back in the event loop, so the resets below still
    // precede the first step.
    Timer1.start();
    splashLevel = 0;
    splashFadingOut = false;
}

void Tlogo_flash::Timer1Timer()
{
    if (splashLevel > 255) {
        splashLevel = 255;
        Timer1.stop();
        Timer2.start();
    }
    setOpacity(splashLevel);
    splashLevel += splashFadingOut ? -10 : 15;
    if (splashLevel < 0) {
        // Stop here: further ticks would wrap the opacity back to nearly full.
        Timer1.stop();
        close();
    }
}

void Tlogo_flash::Timer2Timer()
{
    splashFadingOut = true;
    Timer2.stop();
    Timer1.start();
}

// Bound to both press and release, so one quick click during the fade-in runs this twice: the
// press jumps to full opacity and starts the hold, the release ends the hold.
void Tlogo_flash::Image1MouseDownOrUp()
{
    if (Timer1.isActive() && !splashFadingOut) {
        splashLevel = 255;
        Timer1.stop();
        Timer2.start();
        setOpacity(255);
    } else if (Timer2.isActive()) {
        splashFadingOut = true;
        Timer2.stop();
        Timer1.start();
    }
}

} // namespace fw
