#pragma once
#include "ui/VekImage.h"

#include <QDialog>
#include <QTimer>

namespace fw {

// The start-up picture: fades in, holds, fades out and closes itself; a
// click skips ahead.
class Tlogo_flash : public QDialog {
    Q_OBJECT
public:
    explicit Tlogo_flash(QWidget* parent = nullptr);

    ui::TVekImage* Image1;
    QTimer Timer1;  // fade step, 30 ms
    QTimer Timer2;  // hold, 2000 ms

    int splashLevel = 0;
    bool splashFadingOut = false;

    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void Image1MouseDownOrUp();

    // The opacity last given to the window, 0..255.
    int opacity() const { return opacity_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setOpacity(int level);
    int opacity_ = 0;
};

extern Tlogo_flash* logo_flash;

} // namespace fw
