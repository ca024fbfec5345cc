#include "ui/VekImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace fw::ui {

TVekImage::TVekImage(QWidget* owner) : QWidget(owner) {}

void TVekImage::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

QImage& TVekImage::Canvas()
{
    if (picture_.isNull()) {
        picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    return picture_;
}

void TVekImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (Stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    } else {
        painter.drawImage(0, 0, picture_);
    }
}

void TVekImage::enterEvent(QEnterEvent*) { emit OnMouseEnter(); }
void TVekImage::leaveEvent(QEvent*) { emit OnMouseLeave(); }

void TVekImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    emit OnMouseDown(event);
}

void TVekImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    emit OnMouseUp(event);
    if (click && rect().contains(event->position().toPoint()))
        emit OnClick();
}

void TVekImage::mouseMoveEvent(QMouseEvent* event) { emit OnMouseMove(event); }

} // namespace fw::ui
