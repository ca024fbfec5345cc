/*
 * Answers size and pixel queries for a graphic that is empty, a bitmap or a recorded drawing,
 * choosing the branch by the type the variant holds.
 */
#include "ui/Picture.h"

#include <QPainter>

namespace fw::ui {

int Picture::width() const
{
    if (auto* image = std::get_if<QImage>(&graphic_))
        return image->width();
    // The size counts from the origin, not from the drawing's left edge: bounds at x 10 and 20
    // wide have right() 29, giving 30.
    if (auto* drawing = std::get_if<QPicture>(&graphic_))
        return drawing->boundingRect().right() + 1;
    return 0;
}

int Picture::height() const
{
    if (auto* image = std::get_if<QImage>(&graphic_))
        return image->height();
    if (auto* drawing = std::get_if<QPicture>(&graphic_))
        return drawing->boundingRect().bottom() + 1;
    return 0;
}

QImage Picture::toImage() const
{
    if (auto* image = std::get_if<QImage>(&graphic_))
        return *image;
    if (auto* drawing = std::get_if<QPicture>(&graphic_)) {
        if (width() <= 0 || height() <= 0)
            return {};
        QImage image(width(), height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, *drawing);
        return image;
    }
    return {};
}

QImage& Picture::bitmapForEditing(QSize sizeIfEmpty)
{
    if (empty()) {
        // At least one pixel each way, because a QImage of zero size is null and cannot be painted
        // on.
        QImage bitmap(sizeIfEmpty.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        graphic_ = bitmap;
    }
    if (auto* image = std::get_if<QImage>(&graphic_))
        return *image;
    throw InvalidOperation("Can only modify an image if it contains a bitmap");
}

} // namespace fw::ui
