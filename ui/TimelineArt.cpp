#include "ui/TimelineArt.h"

#include "ui/Skin.h"

#include <QPainter>
#include <QPainterPath>

namespace fw::ui::skin {
namespace {

constexpr QColor kGroove{0xd3, 0xdb, 0xe5};
constexpr QColor kGrooveEdge{0x9d, 0xac, 0xbe};
constexpr QColor kStart{0x1f, 0x9d, 0x55};
constexpr QColor kEnd{0xe0, 0x4f, 0x2e};

// A transparent picture of `size` logical pixels at `ratio`, with a painter
// working in logical pixels.
QImage blank(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The groove's rows: 4 to 10 of the 15.
constexpr qreal kGrooveTop = 4, kGrooveHeight = 7;

} // namespace

QImage seekBarBackground(qreal pixelRatio)
{
    QImage image = blank(QSize(219, 15), pixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGrooveEdge, 1));
    p.setBrush(kGroove);
    p.drawRoundedRect(QRectF(2.5, kGrooveTop - 0.5, 214, kGrooveHeight + 1), 3.5, 3.5);
    // Ticks every tenth of the track, so a position can be judged by eye.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0x8a, 0x99, 0xab), 0));
    for (int i = 0; i <= 10; ++i) {
        const qreal x = 6 + 207.0 * i / 10 + 0.5;
        const qreal length = i % 5 == 0 ? 3 : 2;
        p.drawLine(QPointF(x, 15 - length), QPointF(x, 14.5));
        p.drawLine(QPointF(x, 0), QPointF(x, length - 0.5));
    }
    return image;
}

QImage seekBarFill(qreal pixelRatio)
{
    QImage image = blank(QSize(1, 15), pixelRatio);
    QPainter p(&image);
    QLinearGradient fill(0, kGrooveTop, 0, kGrooveTop + kGrooveHeight);
    fill.setColorAt(0, colour::accent.lighter(130));
    fill.setColorAt(1, colour::accent.darker(115));
    p.fillRect(QRectF(0, kGrooveTop, 1, kGrooveHeight), fill);
    return image;
}

QImage rangeMarker(bool start, qreal pixelRatio)
{
    QImage image = blank(QSize(11, 18), pixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = start ? kStart : kEnd;
    // A tag with a point: the point's tip sits over column 5, the marker's frame.
    QPainterPath tag;
    tag.moveTo(1, 2.5);
    tag.quadTo(1, 0.5, 3, 0.5);
    tag.lineTo(8, 0.5);
    tag.quadTo(10, 0.5, 10, 2.5);
    tag.lineTo(10, 11);
    tag.lineTo(5.5, 17.5);
    tag.lineTo(1, 11);
    tag.closeSubpath();
    p.setPen(QPen(body.darker(140), 1));
    p.setBrush(body);
    p.drawPath(tag);
    // A bracket shows which end of the range the marker holds.
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF bracket;
    if (start)
        bracket << QPointF(7, 3.5) << QPointF(4, 3.5) << QPointF(4, 9.5) << QPointF(7, 9.5);
    else
        bracket << QPointF(4, 3.5) << QPointF(7, 3.5) << QPointF(7, 9.5) << QPointF(4, 9.5);
    p.drawPolyline(bracket);
    return image;
}

QImage rangeStrip(qreal pixelRatio)
{
    QImage image = blank(QSize(1, 4), pixelRatio);
    QPainter p(&image);
    p.fillRect(QRectF(0, 0, 1, 4), colour::warm);
    return image;
}

} // namespace fw::ui::skin
