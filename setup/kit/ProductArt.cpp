/*
 * Paints the wizard banner and a folder icon with QPainter at run time. Later strokes cover
 * earlier ones, so each picture is built from back to front. drawFilm works in the painter's
 * current coordinates, which lets setupBanner tilt the strip by moving and rotating the painter
 * beforehand. Pixmaps and fonts need a running QGuiApplication.
 */
#include "setup/kit/ProductArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace fw::install {
namespace {

const QColor kDeep(18, 52, 110);
const QColor kBright(38, 150, 200);
const QColor kAccent(255, 176, 46);

// A strip of film: dark band with sprocket holes, frames in three tints.
void drawFilm(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 28, 36));
    p.drawRoundedRect(r, r.height() * 0.08, r.height() * 0.08);
    const qreal hole = r.height() * 0.11;
    p.setBrush(QColor(235, 235, 240));
    // Sizes scale with the strip's height: at 60 pixels a hole is 6.6 wide and they repeat every
    // 12.54. The test leaves out a hole that would reach the right edge.
    for (qreal x = r.left() + hole * 0.6; x + hole < r.right(); x += hole * 1.9) {
        p.drawRoundedRect(QRectF(x, r.top() + hole * 0.45, hole, hole * 0.8), 1, 1);
        p.drawRoundedRect(QRectF(x, r.bottom() - hole * 1.25, hole, hole * 0.8), 1, 1);
    }
    const QColor tints[] = {QColor(72, 170, 230), QColor(110, 205, 150), kAccent};
    const qreal gap = r.height() * 0.06;
    // Three frames need four gaps, counting both ends: a 148 by 60 strip has gaps of 3.6 and
    // frames about 44.5 wide.
    const qreal frameW = (r.width() - gap * 4) / 3;
    for (int i = 0; i < 3; ++i) {
        QRectF f(r.left() + gap + i * (frameW + gap), r.top() + hole * 1.75, frameW, r.height() - hole * 3.5);
        QLinearGradient g(f.topLeft(), f.bottomRight());
        g.setColorAt(0, tints[i].lighter(130));
        g.setColorAt(1, tints[i].darker(115));
        p.setBrush(g);
        p.drawRect(f);
    }
}

} // namespace

QPixmap setupBanner()
{
    const int w = 164, h = 312;
    QPixmap pix(w, h);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0, kBright);
    bg.setColorAt(0.55, kDeep);
    bg.setColorAt(1, QColor(10, 24, 56));
    p.fillRect(pix.rect(), bg);

    // Soft light rings behind the film.
    p.setPen(QPen(QColor(255, 255, 255, 40), 14));
    // Without a brush only the outline is drawn: a 14-pixel pen on radius 70 covers 63 to 77
    // pixels from the centre, and the pixmap's right edge cuts the ring off.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(w * 0.8, h * 0.22), 70, 70);
    p.setPen(QPen(QColor(255, 255, 255, 25), 8));
    p.drawEllipse(QPointF(w * 0.15, h * 0.5), 50, 50);

    p.save();
    // The origin moves to the strip's centre, so the rotation turns it about its own middle; the
    // rectangle below is centred on (0, 0) to match.
    p.translate(w / 2.0, h * 0.36);
    p.rotate(-12);
    drawFilm(p, QRectF(-74, -30, 148, 60));
    // Without this the icon and the texts would be tilted too.
    p.restore();

    p.drawPixmap(QPointF((w - 56) / 2.0, h * 0.54), productIcon(56));

    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.74, w, 22), Qt::AlignCenter, "Framewright");
    font.setBold(false);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(210, 228, 245));
    p.drawText(QRectF(0, h * 0.74 + 22, w, 16), Qt::AlignCenter, "Video to animated GIF");
    p.setPen(kAccent);
    p.drawText(QRectF(0, h - 26, w, 16), Qt::AlignCenter, "Zintrasoft");
    return pix;
}

QPixmap folderIcon(int size)
{
    QPixmap pix(size, size);
    // A new pixmap's contents are undefined, and the folder does not cover the corners.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath back;
    back.moveTo(s * 0.06, s * 0.22);
    back.lineTo(s * 0.38, s * 0.22);
    back.lineTo(s * 0.46, s * 0.3);
    back.lineTo(s * 0.94, s * 0.3);
    back.lineTo(s * 0.94, s * 0.84);
    back.lineTo(s * 0.06, s * 0.84);
    back.closeSubpath();
    p.setPen(QPen(QColor(176, 128, 20), 1));
    p.setBrush(QColor(236, 184, 64));
    p.drawPath(back);
    QLinearGradient front(0, s * 0.38, 0, s * 0.84);
    front.setColorAt(0, QColor(255, 222, 120));
    front.setColorAt(1, QColor(244, 190, 70));
    p.setBrush(front);
    // Starts at 38% of the height while the back's edge is at 30%, so a strip of the back stays
    // visible; both end at 84%.
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.38, s * 0.88, s * 0.46), s * 0.04, s * 0.04);
    return pix;
}

} // namespace fw::install
