#pragma once
#include "ui/BorderlessDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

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
class EffectsChooser : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit EffectsChooser(QWidget* parent = nullptr);
    ~EffectsChooser() override;

    ui::SkinImage* backgroundImage;
    // In tag order (the tag is the effect number).
    std::array<ui::SkinButton*, 12> effectButtons;
    ui::SkinButton* closeButton;  // close

    void onEffectClicked(int tag);
    void onCloseClicked();
    void onBackgroundPressed();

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

extern EffectsChooser* effectsChooser;

} // namespace fw
