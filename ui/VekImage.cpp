/*
 * Holds one picture and paints it at its own size from the top left corner, or scaled to the
 * control when Stretch is set.
 */
#include "ui/VekImage.h"

#include <QPainter>

namespace fw::ui {

TVekImage::TVekImage(QWidget* owner) : TMouseControl(owner) {}

void TVekImage::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

QImage& TVekImage::Canvas()
{
    if (picture_.isNull()) {
        // A zero-sized QImage would be null and could not be drawn on, hence at least one pixel
        // each way.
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

} // namespace fw::ui
