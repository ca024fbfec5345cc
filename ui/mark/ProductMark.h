#pragma once
#include <QPainter>
#include <QPixmap>

// The product mark, shared by the program and its installer and uninstaller
// so all three show the same icon.
namespace fw::ui::skin {

// The product mark: a film frame with a play triangle, centred in `box`.
void paintLogo(QPainter& painter, const QRectF& box);

// The mark alone on a transparent square of `size` pixels: the window and
// desktop icon.
QPixmap productIcon(int size);

} // namespace fw::ui::skin
