#pragma once
#include "ui/SkinImage.h"

#include <QDialog>
#include <QTimer>

namespace fw {

// The start-up picture: fades in, holds, fades out and closes itself; a
// click skips ahead.
class SplashScreen : public QDialog {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    ui::SkinImage* pictureImage;
    QTimer fadeTimer;  // fade step, 30 ms
    QTimer holdTimer;  // hold, 2000 ms

    int splashLevel = 0;
    bool splashFadingOut = false;

    void startFadeIn();
    void onFadeStep();
    void onHoldEnded();
    void onPictureClicked();

    // The opacity last given to the window, 0..255.
    int opacity() const { return opacity_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setOpacity(int level);
    int opacity_ = 0;
};

extern SplashScreen* splashScreen;

} // namespace fw
