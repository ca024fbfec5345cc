#pragma once
#include <QDialog>

namespace fw::ui {

// A borderless dialog clipped to a rounded rectangle and moved by dragging
// its background picture.
class BorderlessDialog : public QDialog {
    Q_OBJECT
public:
    explicit BorderlessDialog(QWidget* parent = nullptr);

    // Clips the window to the rounded rectangle (1, 1)-(width, height) with
    // 9 x 9 corner ellipses.
    void clipToRoundedRect();

    // Hands the window to the window manager to follow the pointer, as a drag
    // on a title bar would.
    void beginSystemMove();
};

// The rounded outline of a window from `from` to (width, height) with corner
// ellipses `corner` pixels across.
QRegion roundedRegion(QPoint from, QSize size, int corner = 9);

} // namespace fw::ui
