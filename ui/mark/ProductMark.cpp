/*
 * Paints the product mark from fractions of a single side length, so it keeps its proportions at
 * any size, and renders it as a square pixmap for icons.
 */
#include "ui/mark/ProductMark.h"

#include <QLinearGradient>
#include <algorithm>

namespace fw::ui::skin {

void paintLogo(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the square: a box of 100 x 60 gets a mark of 60, starting 20 from the
    // left.
    const qreal s = std::min(box.width(), box.height());
    const QRectF r(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xff, 0xb2, 0x4d));
    g.setColorAt(1, QColor(0xe8, 0x5d, 0x1c));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, s * 0.22, s * 0.22);
    // Film perforations along both edges.
    p.setBrush(QColor(255, 255, 255, 170));
    const qreal hole = s * 0.09;
    for (int i = 0; i < 4; ++i) {
        // With s = 100 the holes start at 16, 36, 56 and 76, and the last ends at 85.
        const qreal y = r.top() + s * 0.16 + i * s * 0.2;
        p.drawRoundedRect(QRectF(r.left() + s * 0.08, y, hole, hole), hole * 0.3, hole * 0.3);
        p.drawRoundedRect(QRectF(r.right() - s * 0.08 - hole, y, hole, hole), hole * 0.3, hole * 0.3);
    }
    p.setBrush(Qt::white);
    const QPointF c = r.center();
    p.drawPolygon(QPolygonF{{c.x() - s * 0.14, c.y() - s * 0.2}, {c.x() + s * 0.2, c.y()},
                            {c.x() - s * 0.14, c.y() + s * 0.2}});
    p.restore();
}

QPixmap productIcon(int size)
{
    QPixmap pix(size, size);
    // A new pixmap has undefined content, so it is cleared before painting.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    paintLogo(p, QRectF(0, 0, size, size));
    return pix;
}

} // namespace fw::ui::skin
