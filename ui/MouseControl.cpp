/*
 * Forwards presses and releases as signals and derives a click from a left press followed by a
 * release.
 */
#include "ui/MouseControl.h"

namespace fw::ui {

void MouseControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    emit mousePressed(event);
}

void MouseControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the flag is cleared below.
    const bool click = leftDown_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    emit mouseReleased(event);
    if (click && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace fw::ui
