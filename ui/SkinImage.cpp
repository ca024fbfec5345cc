/*
 * Shows a picture at its own size from the top left, or smoothly scaled to the control when
 * stretch is set, and paints nothing while there is none.
 */
#include "ui/SkinImage.h"

#include <QPainter>

namespace fw::ui {

SkinImage::SkinImage(QWidget* owner) : MouseControl(owner) {}

void SkinImage::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

QImage& SkinImage::canvas()
{
    if (picture_.isNull()) {
        // At least 1 x 1, because a QImage without area is null.
        picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    return picture_;
}

void SkinImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    } else {
        painter.drawImage(0, 0, picture_);
    }
}

} // namespace fw::ui
