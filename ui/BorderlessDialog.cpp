/*
 * Gives a frameless dialog a rounded outline through a window mask, and lets the window system
 * drag it. The mask is fixed when set, so a later resize needs another clipToRoundedRect.
 */
#include "ui/BorderlessDialog.h"

#include <QBitmap>
#include <QPainter>
#include <QWindow>

namespace fw::ui {

QRegion roundedRegion(QPoint from, QSize size, int corner)
{
    QBitmap mask(size);
    mask.clear();
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // For 417 x 255 from (1, 1) the rectangle ends at (416, 254), leaving out row 0 and column 0.
    painter.drawRoundedRect(QRect(from, QPoint(size.width() - 1, size.height() - 1)), corner / 2.0,
                            corner / 2.0);
    painter.end();
    return QRegion(mask);
}

BorderlessDialog::BorderlessDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
}

void BorderlessDialog::clipToRoundedRect()
{
    setMask(roundedRegion(QPoint(1, 1), size()));
}

void BorderlessDialog::beginSystemMove()
{
    // Null until the native window exists; the call then does nothing.
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

} // namespace fw::ui
