#pragma once
#include "ui/BorderlessDialog.h"
#include "ui/VekButton.h"
#include "ui/VekImage.h"

#include <QPoint>
#include <array>

namespace fw {

// While true, moving the main window or the chooser moves the other so they
// stay joined; false while the chooser slides and while one window is being
// placed to follow the other.
extern bool followMoves;

// The effects chooser: a borderless column of twelve effect buttons that
// slides out of the main window's right edge and back in once an effect is
// picked or the close button is pressed.
class TForm3 : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    ui::TVekImage* Image1;
    // VekButton1, 2, 3, 5 .. 13, in tag order (the tag is the effect number).
    std::array<ui::TVekButton*, 12> effectButtons;
    ui::TVekButton* VekButton4;  // close

    void EffectButtonClick(int tag);
    void VekButton4Click();
    void Image1MouseDown();

    // Slides the window out of the main window's right edge, or back in.
    void slideOut();
    void slideIn();
    // The main window moved: follow it when joined.
    void mainWindowMoved();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Places the window and shows the part of it from x = `visibleFrom` on.
    void place(int left, int visibleFrom);

    QPoint placedAt_;  // where the program last put the window itself
};

extern TForm3* Form3;

} // namespace fw
