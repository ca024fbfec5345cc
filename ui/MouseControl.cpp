#include "ui/MouseControl.h"

namespace fw::ui {

void TMouseControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    emit OnMouseDown(event);
}

void TMouseControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = leftDown_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    emit OnMouseUp(event);
    if (click && rect().contains(event->position().toPoint()))
        emit OnClick();
}

} // namespace fw::ui
