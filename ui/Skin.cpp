/*
 * Paints the program's look in code: window backgrounds, button strips, icons and the splash
 * picture, plus the Qt style sheet. The picture functions return new images by value; paintFace()
 * draws single button faces for them, while paintPanel(), paintTitleBar() and dialogBackground()
 * supply the larger surfaces. A strip holds its faces side by side as normal, hover, pressed and
 * disabled, so code that cuts faces out depends on that order and on the fixed sizes. Functions
 * that draw text need a running QGuiApplication for their fonts.
 */
#include "ui/Skin.h"

#include "ui/Fonts.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <array>

// Resources of a static library must be registered by name, at global scope.
static void initSkinResources() { Q_INIT_RESOURCE(skin); }

namespace fw::ui::skin {

namespace {

// The offset says how many pixels below the bar's top the slice begins. With height 30 and offset
// 1 the gradient runs from y -1 to 29, so row 0 of the slice gets the colour of row 1 of the bar.
QLinearGradient titleGradient(int height, int offset)
{
    // Vertical only, so any slice of a title bar (a button face) matches it.
    QLinearGradient g(0, -offset, 0, height - offset);
    g.setColorAt(0, colour::titleTop);
    g.setColorAt(1, colour::titleBottom);
    return g;
}

// A new QImage has undefined pixels, so the fill is needed. RGB32 keeps no transparency:
// translucent paint blends into this fill, and it stays visible wherever nothing else is drawn.
QImage canvas(QSize size, const QColor& fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void antialias(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The strip loops list these states in their own arrays, so the order of faces in an image comes
// from there and not from the order of the enumerators.
enum class State { Normal, Hover, Pressed, Disabled };

// Initialised by position in faceColours(), so the order of the members matters. The first two are
// the ends of the vertical gradient; ink colours the caption and the glyph.
struct FaceColours {
    QColor top, bottom, border, ink;
};

// Only Tone::Action has a palette of its own; the other tones share the light one, and a disabled
// face looks the same for all of them. paintFace() colours Title and Close itself and does not
// come here for them.
FaceColours faceColours(Tone tone, State state)
{
    const bool action = tone == Tone::Action;
    switch (state) {
    case State::Normal:
        return action ? FaceColours{{0xfb, 0xa6, 0x4a}, {0xe8, 0x7a, 0x12}, {0xc2, 0x64, 0x0c}, Qt::white}
                      : FaceColours{{0xff, 0xff, 0xff}, {0xe2, 0xe8, 0xef}, {0xa7, 0xb5, 0xc5}, colour::text};
    case State::Hover:
        return action ? FaceColours{{0xff, 0xbc, 0x6e}, {0xf4, 0x8e, 0x26}, {0xc8, 0x6a, 0x10}, Qt::white}
                      : FaceColours{{0xf0, 0xf7, 0xff}, {0xc9, 0xe1, 0xfb}, colour::accent, {0x0f, 0x4f, 0x9a}};
    // The gradient is turned round here, darker at the top than at the bottom, which makes the
    // face look pushed in.
    case State::Pressed:
        return action ? FaceColours{{0xd8, 0x6c, 0x0a}, {0xf0, 0x90, 0x2a}, {0xa8, 0x52, 0x06}, Qt::white}
                      : FaceColours{{0xb4, 0xd3, 0xf5}, {0xdc, 0xeb, 0xfc}, {0x17, 0x62, 0xb8}, {0x0c, 0x40, 0x80}};
    case State::Disabled:
        return FaceColours{{0xf1, 0xf3, 0xf5}, {0xe6, 0xe9, 0xed}, {0xcb, 0xd2, 0xda}, {0xa9, 0xb3, 0xbe}};
    }
    // Reached only by a value outside the enumeration; it yields invalid colours.
    return {};
}

// Shapes are given as fractions of s, the shorter side of the box, around its centre, so a glyph
// scales with the box and stays centred in an oblong one. With s = 20 the play triangle reaches
// from 5.6 left to 7.2 right of the centre. Pen and brush are changed freely because the painter's
// state is restored at the end.
void paintGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c = box.center();
    const qreal s = std::min(box.width(), box.height());
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Play: {
        QPolygonF tri{{c.x() - s * 0.28, c.y() - s * 0.34}, {c.x() + s * 0.36, c.y()},
                      {c.x() - s * 0.28, c.y() + s * 0.34}};
        p.drawPolygon(tri);
        break;
    }
    case Glyph::Pause:
        p.drawRoundedRect(QRectF(c.x() - s * 0.30, c.y() - s * 0.32, s * 0.2, s * 0.64), 1, 1);
        p.drawRoundedRect(QRectF(c.x() + s * 0.10, c.y() - s * 0.32, s * 0.2, s * 0.64), 1, 1);
        break;
    case Glyph::Stop:
        p.drawRoundedRect(QRectF(c.x() - s * 0.28, c.y() - s * 0.28, s * 0.56, s * 0.56), 2, 2);
        break;
    case Glyph::Prev:
    case Glyph::Next: {
        // One sign mirrors the whole shape. With s = 20, Next has its bar from +3 to +5.8 and the
        // triangle's tip at +2.4; Prev has the bar from -5.8 to -3 and the tip at -2.4.
        const qreal dir = glyph == Glyph::Next ? 1 : -1;
        p.drawRect(QRectF(c.x() + dir * s * 0.22 - s * 0.07, c.y() - s * 0.3, s * 0.14, s * 0.6));
        QPolygonF tri{{c.x() - dir * s * 0.3, c.y() - s * 0.3}, {c.x() + dir * s * 0.12, c.y()},
                      {c.x() - dir * s * 0.3, c.y() + s * 0.3}};
        p.drawPolygon(tri);
        break;
    }
    case Glyph::Capture: {
        QPainterPath body;
        body.addRoundedRect(QRectF(c.x() - s * 0.42, c.y() - s * 0.24, s * 0.84, s * 0.58), 3, 3);
        body.addRect(QRectF(c.x() - s * 0.16, c.y() - s * 0.36, s * 0.32, s * 0.14));
        // The hump overlaps the top of the body by 0.02 s. The default odd-even rule would leave
        // that overlap as a hole; winding fill joins both, and simplified() turns them into one
        // outline.
        body.setFillRule(Qt::WindingFill);
        p.drawPath(body.simplified());
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(0, s * 0.05), s * 0.17, s * 0.17);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(0, s * 0.05), s * 0.09, s * 0.09);
        break;
    }
    case Glyph::Folder: {
        QPainterPath folder;
        folder.moveTo(c.x() - s * 0.42, c.y() - s * 0.28);
        folder.lineTo(c.x() - s * 0.12, c.y() - s * 0.28);
        folder.lineTo(c.x() - s * 0.02, c.y() - s * 0.18);
        folder.lineTo(c.x() + s * 0.42, c.y() - s * 0.18);
        folder.lineTo(c.x() + s * 0.42, c.y() + s * 0.32);
        folder.lineTo(c.x() - s * 0.42, c.y() + s * 0.32);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(c.x() - s * 0.34, c.y() - s * 0.08), QPointF(c.x() + s * 0.34, c.y() - s * 0.08));
        break;
    }
    case Glyph::Effects: {
        // A magic wand with sparkles.
        p.setPen(QPen(ink, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s * 0.34, c.y() + s * 0.34), QPointF(c.x() + s * 0.12, c.y() - s * 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(colour::warm);
        // Eight points 45 degrees apart alternate between the full radius and 0.38 of it, which
        // gives four spikes. With r = 4 the inner points lie 1.52 from the centre.
        auto star = [&](QPointF at, qreal r) {
            QPolygonF poly;
            for (int i = 0; i < 8; ++i) {
                const qreal rr = i % 2 ? r * 0.38 : r;
                const qreal a = i * 3.14159265 / 4;
                poly << at + QPointF(rr * std::cos(a), rr * std::sin(a));
            }
            p.drawPolygon(poly);
        };
        star(QPointF(c.x() + s * 0.24, c.y() - s * 0.24), s * 0.2);
        star(QPointF(c.x() - s * 0.12, c.y() - s * 0.32), s * 0.1);
        star(QPointF(c.x() + s * 0.34, c.y() + s * 0.12), s * 0.1);
        break;
    }
    case Glyph::Plus:
    case Glyph::Minus:
        // Both signs share this horizontal bar; plus then adds the upright one.
        p.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.07, s * 0.6, s * 0.14));
        if (glyph == Glyph::Plus)
            p.drawRect(QRectF(c.x() - s * 0.07, c.y() - s * 0.3, s * 0.14, s * 0.6));
        break;
    }
    p.restore();
}

// Draws one button face in three layers: the surface behind the button, the plate with its border,
// then the glyph and caption. Coordinates are relative to the face's own corner, so the same code
// serves any place in a strip. titleOffset matters only for Title and Close.
void paintFace(QPainter& p, const QRect& face, const QString& caption, Glyph glyph, Tone tone,
               State state, int titleOffset)
{
    p.save();
    // Neighbouring states touch each other in a strip; the clip stops a caption that is too long
    // from running into the next face.
    p.setClipRect(face);
    p.translate(face.topLeft());
    const QRectF r(0, 0, face.width(), face.height());

    // What lies behind the button.
    if (tone == Tone::Title || tone == Tone::Close) {
        // Uses the same 30-pixel gradient as paintTitleBar(), so the button's ground continues the
        // bar without a seam if titleOffset equals the button's y in the bar.
        p.fillRect(r, titleGradient(30, titleOffset));
    } else {
        p.fillRect(r, tone == Tone::Footer ? colour::footer : colour::panel);
    }

    QColor ink;
    if (tone == Tone::Title || tone == Tone::Close) {
        const bool close = tone == Tone::Close;
        ink = state == State::Disabled ? QColor(0x6c, 0x7d, 0x94) : QColor(0xee, 0xf3, 0xfa);
        QColor fill;
        if (state == State::Hover)
            fill = close ? QColor(0xe0, 0x3a, 0x3a) : QColor(255, 255, 255, 48);
        else if (state == State::Pressed)
            fill = close ? QColor(0xa8, 0x1e, 0x1e) : QColor(255, 255, 255, 24);
        // In the normal and disabled states the colour was never set, so it is invalid and the
        // plain bar shows with no plate.
        if (fill.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
        }
    } else {
        const FaceColours c = faceColours(tone, state);
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, c.top);
        g.setColorAt(1, c.bottom);
        p.setPen(QPen(c.border, 1));
        p.setBrush(g);
        // The half-pixel inset puts the 1-pixel border on pixel centres, which keeps it sharp
        // under antialiasing: on a 75-wide face it runs from 0.5 to 74.5 and covers columns 0 and
        // 74.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        if (state != State::Pressed && state != State::Disabled) {
            p.setPen(QPen(QColor(255, 255, 255, 150), 1));
            p.drawLine(QPointF(4, 1.5), QPointF(r.width() - 4, 1.5));
        }
        ink = c.ink;
    }

    // A pressed face moves its content one pixel right and down, while the plate stays where it
    // is.
    const qreal shift = state == State::Pressed ? 1 : 0;
    QRectF content = r.translated(shift, shift);
    if (tone == Tone::Close) {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = content.center();
        p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        p.drawLine(c + QPointF(5, -5), c + QPointF(-5, 5));
    } else if (caption == QLatin1String("_")) {
        // The minimise bar.
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = content.center();
        p.drawLine(c + QPointF(-6, 4), c + QPointF(6, 4));
    } else {
        // Leaves 5 pixels around a glyph that stands alone: an 84 by 84 face gives it a square of
        // 74.
        const qreal side = std::min(content.height(), content.width()) - 10;
        if (glyph != Glyph::None && caption.isEmpty()) {
            paintGlyph(p, glyph, QRectF(content.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), ink);
        } else if (!caption.isEmpty()) {
            // Multiplying before dividing matters in integer arithmetic: a height of 29 gives 58 /
            // 3 = 19, while 2 / 3 taken first would be 0. The clamp keeps captions readable on low
            // faces and bounded on tall ones.
            QFont font = sansFont(std::clamp(face.height() * 2 / 3, 11, 22), true);
            if (tone == Tone::Action)
                font = sansFont(std::clamp(face.height() / 2, 11, 24), true);
            p.setFont(font);
            const QFontMetrics fm(font);
            qreal x = content.center().x() - fm.horizontalAdvance(caption) / 2.0;
            // Glyph and caption are centred as one group with a 6-pixel gap. For a caption 60 wide
            // and a glyph of 22 the total is 88, so the glyph starts 44 left of the centre and the
            // text 28 further on.
            if (glyph != Glyph::None) {
                const qreal g = std::min<qreal>(side, 22);
                const qreal total = g + 6 + fm.horizontalAdvance(caption);
                const qreal gx = content.center().x() - total / 2;
                paintGlyph(p, glyph, QRectF(gx, content.center().y() - g / 2, g, g), ink);
                x = gx + g + 6;
            }
            // A translucent shadow one pixel lower; it has to be drawn before the caption so that
            // the caption lies on top.
            if (tone == Tone::Action && state != State::Disabled) {
                p.setPen(QColor(0x9a, 0x48, 0x00, 110));
                p.drawText(QPointF(x, content.center().y() + (fm.ascent() - fm.descent()) / 2.0 + 1), caption);
            }
            p.setPen(ink);
            // drawText() takes the baseline, not the top. With ascent 15 and descent 5 the
            // baseline lies 5 below the centre, so the line reaches from 10 above it to 10 below.
            p.drawText(QPointF(x, content.center().y() + (fm.ascent() - fm.descent()) / 2.0), caption);
        }
    }
    p.restore();
}

// Draws a faint shadow 1.5 pixels lower first, and the panel over it, so that little more than the
// lower edge of the shadow remains visible. A heading takes about the top 25 pixels, closed off by
// a thin rule; with an empty heading both are left out.
void paintPanel(QPainter& p, const QRectF& r, const QString& heading = {})
{
    p.save();
    antialias(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x20, 0x40, 18));
    p.drawRoundedRect(r.translated(0, 1.5), 7, 7);
    p.setPen(QPen(colour::panelBorder, 1));
    p.setBrush(colour::panel);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    if (!heading.isEmpty()) {
        p.setPen(colour::accent);
        p.setFont(sansFont(13, true));
        p.drawText(QPointF(r.left() + 12, r.top() + 17), heading.toUpper());
        p.setPen(QPen(QColor(0xe1, 0xe7, 0xee), 1));
        p.drawLine(QPointF(r.left() + 10, r.top() + 24.5), QPointF(r.right() - 10, r.top() + 24.5));
    }
    p.restore();
}

} // namespace

// The gradient starts at y 0 of the image rather than at bar.top(), so the bar is expected to lie
// at the top edge. Its length stays 30 for lower bars too: a 26-pixel dialog bar shows the first
// 26 rows of it.
void paintTitleBar(QPainter& p, const QRect& bar, const QString& title)
{
    p.save();
    antialias(p);
    p.fillRect(bar, titleGradient(30, 0));
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawLine(bar.left(), bar.bottom(), bar.right(), bar.bottom());
    // Five pixels stay free above and below the logo: a 30-pixel bar gives a mark of 20, which
    // ends at x 29, and the title follows at 36.
    const int mark = bar.height() - 10;
    paintLogo(p, QRectF(bar.left() + 9, bar.top() + 5, mark, mark));
    p.setPen(QColor(0xf4, 0xf7, 0xfb));
    QFont font = sansFont(16, true);
    p.setFont(font);
    const QFontMetrics fm(font);
    p.drawText(QPointF(bar.left() + 16 + mark, bar.center().y() + (fm.ascent() - fm.descent()) / 2.0 + 1), title);
    p.restore();
}

// Face k starts at k * face.width(), so a face of 84 by 84 makes a strip of 336 by 84.
QImage buttonStrip(QSize face, const QString& caption, Glyph glyph, Tone tone, int titleOffset)
{
    QImage strip = canvas(QSize(face.width() * 4, face.height()), colour::panel);
    QPainter p(&strip);
    antialias(p);
    const std::array states{State::Normal, State::Hover, State::Pressed, State::Disabled};
    for (int k = 0; k < 4; ++k)
        paintFace(p, QRect(QPoint(k * face.width(), 0), face), caption, glyph, tone, states[k], titleOffset);
    return strip;
}

QImage closeStrip()
{
    // The offset of 1 fits a button placed at y 1 of the title bar, where MessageBox puts its
    // close button.
    return buttonStrip(QSize(56, 22), {}, Glyph::None, Tone::Close, 1);
}

// Nine captions down and four states across, 75 by 29 each, make up 300 by 261. MessageBox cuts
// faces out by pixel position, so moving a row here or changing a size also means changing its row
// and column constants.
QImage faceSheet()
{
    static const char* const rows[] = {"Yes", "Apply", "Ok", "Cancel", "Help", "Close", "Yes all", "No", "Retry"};
    QImage sheet = canvas(QSize(300, 261), colour::panel);
    QPainter p(&sheet);
    antialias(p);
    const std::array states{State::Normal, State::Hover, State::Pressed, State::Disabled};
    for (int row = 0; row < 9; ++row)
        for (int k = 0; k < 4; ++k)
            paintFace(p, QRect(k * 75, row * 29, 75, 29), QString::fromLatin1(rows[row]), Glyph::None,
                      Tone::Panel, states[k], 0);
    return sheet;
}

// The layout is in fixed pixels for a window of 805 by 546. Order counts: the grounds come first,
// then the panels, then what lies on them.
QImage mainFace()
{
    QImage face = canvas(QSize(805, 546), colour::body);
    QPainter p(&face);
    antialias(p);
    QLinearGradient body(0, 30, 0, 546);
    body.setColorAt(0, QColor(0xee, 0xf2, 0xf7));
    body.setColorAt(1, QColor(0xe1, 0xe8, 0xf0));
    p.fillRect(QRect(0, 30, 805, 516), body);
    paintTitleBar(p, QRect(0, 0, 805, 30), QStringLiteral("Framewright"));
    p.setPen(QColor(0x9f, 0xb4, 0xcf));
    p.setFont(sansFont(13));
    p.drawText(QPointF(152, 20), QStringLiteral("Video to animated GIF"));

    paintPanel(p, QRectF(14, 38, 498, 34));
    paintPanel(p, QRectF(14, 78, 498, 400));
    // The preview well.
    p.fillRect(QRect(23, 83, 480, 321), QColor(0x0b, 0x12, 0x1c));
    paintPanel(p, QRectF(522, 38, 270, 132), QStringLiteral("Clip information"));
    // Ends at 176 + 302 = 478, level with the left panel at 78 + 400, which leaves 10 pixels above
    // the footer.
    paintPanel(p, QRectF(522, 176, 270, 302), QStringLiteral("Output"));

    // Footer.
    p.fillRect(QRect(0, 488, 805, 58), colour::footer);
    p.setPen(QPen(QColor(0xc4, 0xcf, 0xdb), 1));
    p.drawLine(0, 488, 805, 488);
    p.setPen(colour::mutedText);
    p.setFont(sansFont(13));
    p.drawText(QPointF(463, 516), QStringLiteral("Show last output"));
    // Edge line around the rounded window.
    p.setPen(QPen(QColor(0x0f, 0x1c, 0x30), 1));
    p.setBrush(Qt::NoBrush);
    // Drawn last because the title bar and the footer are filled right up to the window's edge and
    // would cover the line.
    p.drawRoundedRect(QRectF(0.5, 0.5, 804, 545), 4.5, 4.5);
    return face;
}

namespace {

// Common ground of the dialogs: a 26-pixel title bar, a body gradient that begins right below it,
// and a dark outline. Callers paint their own content over the returned image.
QImage dialogBackground(QSize size, const QString& title)
{
    QImage image = canvas(size, colour::panel);
    QPainter p(&image);
    antialias(p);
    QLinearGradient body(0, 26, 0, size.height());
    body.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    body.setColorAt(1, QColor(0xe9, 0xee, 0xf4));
    p.fillRect(QRect(0, 26, size.width(), size.height() - 26), body);
    QRect bar(0, 0, size.width(), 26);
    p.fillRect(bar, titleGradient(30, 1));
    paintTitleBar(p, bar, title);
    p.setPen(QPen(QColor(0x0f, 0x1c, 0x30), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4.5, 4.5);
    return image;
}

} // namespace

// Matches the positions set in MessageBox: the mark ends at x 58, clear of the text label at 72,
// and the buttons at y 148 to 177 lie inside the row that begins at 138.
QImage messageBackground()
{
    QImage image = dialogBackground(QSize(380, 218), QStringLiteral("Framewright"));
    QPainter p(&image);
    antialias(p);
    // An information mark beside the text.
    const QRectF mark(24, 66, 34, 34);
    QLinearGradient g(mark.topLeft(), mark.bottomLeft());
    g.setColorAt(0, QColor(0x4a, 0x9c, 0xf5));
    g.setColorAt(1, colour::accent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(mark);
    p.setPen(Qt::white);
    QFont font = sansFont(26, true);
    // Only the letter in the mark uses this family; Qt substitutes another one where it is not
    // installed.
    font.setFamily(QStringLiteral("DejaVu Serif"));
    p.setFont(font);
    p.drawText(mark, Qt::AlignCenter, QStringLiteral("i"));
    // The button row.
    p.fillRect(QRect(1, 138, 378, 79), QColor(0xe3, 0xe9, 0xf0));
    p.setPen(QPen(QColor(0xcf, 0xd8, 0xe2), 1));
    p.drawLine(1, 138, 378, 138);
    p.setPen(QPen(QColor(0x0f, 0x1c, 0x30), 1));
    // The brush still holds the blue gradient of the mark; without this reset the outline below
    // would be filled and hide the whole picture.
    p.setBrush(Qt::NoBrush);
    // dialogBackground() has drawn this outline already, but the square-cornered fill of the
    // button row covers part of its rounded lower corners, so it is drawn again.
    p.drawRoundedRect(QRectF(0.5, 0.5, 379, 217), 4.5, 4.5);
    return image;
}

QImage aboutBackground()
{
    QImage image = dialogBackground(QSize(417, 255), QStringLiteral("About Framewright"));
    QPainter p(&image);
    antialias(p);
    paintLogo(p, QRectF(26, 50, 76, 76));
    p.setPen(colour::text);
    p.setFont(sansFont(30, true));
    p.drawText(QPointF(122, 82), QStringLiteral("Framewright"));
    p.setPen(colour::mutedText);
    p.setFont(sansFont(14));
    // Only the word is painted here, without a number.
    p.drawText(QPointF(190, 109), QStringLiteral("Version"));
    p.drawText(QPointF(122, 132), QStringLiteral("Turns a stretch of video into an animated GIF,"));
    p.drawText(QPointF(122, 148), QStringLiteral("still images or TV-wall grids."));
    p.setPen(QPen(QColor(0xd3, 0xdb, 0xe5), 1));
    p.drawLine(24, 168, 393, 168);
    p.setPen(QColor(0x8e, 0x9c, 0xad));
    p.setFont(sansFont(13));
    p.drawText(QPointF(24, 238), QStringLiteral("Copyright \u00a9 2026 the Framewright developers"));
    return image;
}

QImage splashPicture()
{
    QImage image = canvas(QSize(400, 220), colour::titleBottom);
    QPainter p(&image);
    antialias(p);
    QLinearGradient bg(0, 0, 400, 220);
    bg.setColorAt(0, QColor(0x25, 0x43, 0x6d));
    bg.setColorAt(1, QColor(0x10, 0x1b, 0x2e));
    p.fillRect(image.rect(), bg);
    // The glow fades from alpha 70 to 0 at 220 pixels from its centre. Beyond that radius the last
    // colour continues, and being fully transparent it leaves the background as it was.
    QRadialGradient glow(QPointF(320, 40), 220);
    glow.setColorAt(0, QColor(0xff, 0x9e, 0x3d, 70));
    glow.setColorAt(1, QColor(0xff, 0x9e, 0x3d, 0));
    p.fillRect(image.rect(), glow);

    // A film strip running across the lower part, its frames fading in.
    p.save();
    // Moving before turning makes (0, 150) the pivot. The strip rises to the right by about 42
    // pixels over the width of 400, and it runs from -20 to 440 so that neither end shows after
    // the tilt.
    p.translate(0, 150);
    p.rotate(-6);
    p.fillRect(QRectF(-20, 0, 460, 46), QColor(0x08, 0x0e, 0x18, 200));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(QRectF(-14 + i * 16, 4, 8, 5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(-14 + i * 16, 37, 8, 5), 1.5, 1.5);
    }
    for (int i = 0; i < 8; ++i) {
        // Frame 0 has hue 200, value 150 and alpha 90; frame 7 reaches 326, 234 and 230. A tenth
        // frame would push value and alpha past the limit of 255.
        QColor c = QColor::fromHsv((200 + i * 18) % 360, 150, 150 + i * 12);
        c.setAlpha(90 + i * 20);
        p.setBrush(c);
        p.drawRect(QRectF(-6 + i * 56, 12, 50, 22));
    }
    // Ends the tilt, so the logo and the texts are drawn upright.
    p.restore();

    paintLogo(p, QRectF(30, 36, 64, 64));
    p.setPen(Qt::white);
    p.setFont(sansFont(40, true));
    p.drawText(QPointF(108, 78), QStringLiteral("Framewright"));
    p.setPen(QColor(0xb9, 0xcb, 0xe2));
    p.setFont(sansFont(16));
    // The version is part of the painted text, so it has to be changed here by hand.
    p.drawText(QPointF(110, 102), QStringLiteral("Video to animated GIF  \u00b7  version 3.3"));
    p.setPen(QColor(0x8a, 0x9d, 0xb8));
    p.setFont(sansFont(13));
    p.drawText(QPointF(30, 206), QStringLiteral("Starting\u2026"));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 399, 219));
    return image;
}

namespace {

// A small sample scene for the effect icons: sky, sun, two hills and a red block, placed as
// fractions of the size. The sky covers every pixel, so the image needs no fill beforehand.
QImage landscape(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    antialias(p);
    QLinearGradient sky(0, 0, 0, size);
    sky.setColorAt(0, QColor(0x5c, 0xa8, 0xf0));
    sky.setColorAt(1, QColor(0xc9, 0xe4, 0xfb));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x3a));
    p.drawEllipse(QPointF(size * 0.72, size * 0.28), size * 0.13, size * 0.13);
    p.setBrush(QColor(0x3f, 0x8f, 0x4e));
    p.drawPolygon(QPolygonF{{0, size * 0.78}, {size * 0.38, size * 0.4}, {size * 0.7, size * 0.8}, {0, size * 1.0}});
    p.setBrush(QColor(0x2b, 0x6d, 0x3a));
    p.drawPolygon(QPolygonF{{size * 0.3, double(size)}, {size * 0.68, size * 0.5}, {double(size), size * 0.82},
                            {double(size), double(size)}});
    p.setBrush(QColor(0xd9, 0x4c, 0x3d));
    p.drawRect(QRectF(size * 0.12, size * 0.66, size * 0.18, size * 0.16));
    return image;
}

} // namespace

// Shows what an effect does by applying it to the sample scene pixel by pixel. The tag selects the
// effect; a value outside 1 to 11 leaves the scene unchanged apart from the frame.
QImage effectIcon(int tag)
{
    const int size = 40;
    QImage image = landscape(size);
    // The weights add up to 256, so the shift by 8 divides them out again and white stays exactly
    // 255.
    auto grey = [](QRgb c) { return (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8; };
    // Tags 3, 5 and 6 read neighbouring pixels, which must still be the untouched ones. The copy
    // shares its data at first; scanLine() makes image detach, so writing does not reach source.
    const QImage source = image;
    // The fixed start value gives the same noise pattern on every call.
    unsigned noise = 12345;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const QRgb c = source.pixel(x, y);
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            switch (tag) {
            case 1: r = g = b = grey(c) > 140 ? 255 : 0; break;
            case 2: r = g = b = grey(c); break;
            case 3: {
                const QRgb d = source.pixel(std::max(0, x - 1), std::max(0, y - 1));
                // Compares each pixel with its upper left neighbour around a middle grey: equal
                // pixels give 128, and 200 beside 150 gives 178. The first pixel is compared with
                // itself.
                r = g = b = std::clamp(128 + grey(c) - grey(d), 0, 255);
                break;
            }
            case 4: r = 255 - r; g = 255 - g; b = 255 - b; break;
            case 5: {
                int sr = 0, sg = 0, sb = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        // Clamping repeats the edge pixels outside the image, so the window has 25
                        // samples everywhere and the division by 25 holds at the borders too.
                        const QRgb n = source.pixel(std::clamp(x + dx, 0, size - 1), std::clamp(y + dy, 0, size - 1));
                        sr += qRed(n); sg += qGreen(n); sb += qBlue(n);
                    }
                r = sr / 25; g = sg / 25; b = sb / 25;
                break;
            }
            case 6: {
                const QRgb n = source.pixel(std::max(0, x - 1), y);
                // Adds the difference to the left neighbour once more: a flat area stays as it is,
                // while a step from 100 to 140 becomes 180, which sharpens the edge.
                r = std::clamp(2 * r - qRed(n), 0, 255);
                g = std::clamp(2 * g - qGreen(n), 0, 255);
                b = std::clamp(2 * b - qBlue(n), 0, 255);
                break;
            }
            case 7: {
                // Unsigned arithmetic wraps by definition, so the generator may overflow. The
                // remainder 0 to 80 becomes a shift of -40 to 40, the same for the three channels,
                // so the grain changes brightness rather than colour.
                noise = noise * 1103515245u + 12345u;
                const int d = int((noise >> 16) % 81) - 40;
                r = std::clamp(r + d, 0, 255); g = std::clamp(g + d, 0, 255); b = std::clamp(b + d, 0, 255);
                break;
            }
            case 8: r = std::min(255, r + 70); g = std::min(255, g + 70); b = std::min(255, b + 70); break;
            // Tags 9, 10 and 11 keep a single channel: red, green and blue in turn.
            case 9: g = b = 0; break;
            case 10: r = b = 0; break;
            case 11: r = g = 0; break;
            default: break;
            }
            row[x] = qRgb(r, g, b);
        }
    }
    // The frame is drawn after the pixel loop so that the effect does not alter it.
    QPainter p(&image);
    antialias(p);
    p.setPen(QPen(QColor(0x1f, 0x2f, 0x44, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size - 1, size - 1));
    return image;
}

QImage runFace()
{
    QImage image = dialogBackground(QSize(476, 640), QStringLiteral("Output"));
    QPainter p(&image);
    antialias(p);
    paintPanel(p, QRectF(12, 34, 452, 290), QStringLiteral("Frames"));
    // The preview well behind the animation.
    p.setPen(QPen(QColor(0x9f, 0xb0, 0xc4), 1));
    p.setBrush(QColor(0x0b, 0x12, 0x1c));
    // Centred in the window: 183.5 + 109 / 2 = 238, half of 476.
    p.drawRoundedRect(QRectF(183.5, 73.5, 109, 84), 3, 3);
    p.setPen(colour::mutedText);
    p.setFont(sansFont(12));
    p.drawText(QRectF(40, 150, 120, 16), Qt::AlignCenter, QStringLiteral("Start of the selection"));
    p.drawText(QRectF(324, 150, 120, 16), Qt::AlignCenter, QStringLiteral("End of the selection"));
    paintPanel(p, QRectF(12, 330, 452, 272));
    p.setPen(QPen(QColor(0xe1, 0xe7, 0xee), 1));
    p.drawLine(QPointF(22, 442.5), QPointF(454, 442.5));
    p.setPen(QPen(QColor(0x0f, 0x1c, 0x30), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, 475, 639), 4.5, 4.5);
    return image;
}

// Starts from blank action faces and adds its own content, because paintFace() sets a glyph beside
// its caption, while here the picture stands above the word.
QImage generateStrip()
{
    QImage strip = buttonStrip(QSize(84, 84), {}, Glyph::None, Tone::Action);
    QPainter p(&strip);
    antialias(p);
    const QFont font = sansFont(14, true);
    p.setFont(font);
    const State states[] = {State::Normal, State::Hover, State::Pressed, State::Disabled};
    for (int k = 0; k < 4; ++k) {
        // Repeats the one-pixel press shift of paintFace(), which had no content to move on these
        // blank faces.
        const qreal shift = states[k] == State::Pressed ? 1 : 0;
        const QColor ink = faceColours(Tone::Action, states[k]).ink;
        const QRectF face(84 * k + shift, shift, 84, 84);
        // A film frame turning into a picture: the play mark over a stack of frames.
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(face.left() + 24, face.top() + 14, 36, 28), 3, 3);
        p.drawLine(QPointF(face.left() + 28, face.top() + 47), QPointF(face.left() + 56, face.top() + 47));
        paintGlyph(p, Glyph::Play, QRectF(face.left() + 34, face.top() + 18, 20, 20), ink);
        p.setPen(ink);
        p.drawText(QRectF(face.left(), face.top() + 52, 84, 22), Qt::AlignCenter, QStringLiteral("Generate"));
    }
    return strip;
}

QImage effectsBackground()
{
    return dialogBackground(QSize(214, 544), QStringLiteral("Effects"));
}

// Lays the effect's icon and name over blank panel faces of 192 by 40. The 28-pixel icon has 6
// pixels above and below it, and the name starts 10 pixels to its right, at 8 + 28 + 10 = 46.
QImage effectButtonStrip(int tag, const QString& name)
{
    const QSize face(192, 40);
    QImage strip = buttonStrip(face, {}, Glyph::None, Tone::Panel);
    QImage icon = effectIcon(tag);
    QPainter p(&strip);
    antialias(p);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(sansFont(17, true));
    const QFontMetrics fm(p.font());
    const std::array states{State::Normal, State::Hover, State::Pressed, State::Disabled};
    for (int k = 0; k < 4; ++k) {
        const int shift = states[k] == State::Pressed ? 1 : 0;
        const int left = k * face.width() + shift;
        QImage shown = icon;
        if (states[k] == State::Disabled) {
            // Going through greyscale removes the colour; the lower opacity then lets the face
            // show through.
            shown = icon.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
            p.setOpacity(0.45);
        }
        p.drawImage(QRect(left + 8, 6 + shift, 28, 28), shown);
        // Back to full opacity, or the name of the disabled face would fade along with its icon.
        p.setOpacity(1.0);
        p.setPen(faceColours(Tone::Panel, states[k]).ink);
        p.drawText(QPointF(left + 46, 20 + shift + (fm.ascent() - fm.descent()) / 2.0), name);
    }
    return strip;
}

QString styleSheet()
{
    // The sheet refers to arrow and check images under :/skin/, which Qt finds only after the
    // resource has been registered, so this comes before the text is handed out.
    initSkinResources();
    // Several colours repeat those of faceColours() as text, such as #a7b5c5 for the normal border
    // and #c9e1fb for the hover fill. A change of palette has to be made in both places to keep
    // input fields and painted buttons alike.
    return QStringLiteral(R"(
QLabel { color: #1f2f44; background: transparent; }
QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox {
  color: #1f2f44; background: #ffffff; border: 1px solid #a7b5c5; border-radius: 3px;
  padding: 1px 4px; selection-background-color: #1f7ae0; selection-color: #ffffff; min-height: 16px;
}
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { border-color: #1f7ae0; }
QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QComboBox:disabled {
  color: #a9b3be; background: #f1f3f5; border-color: #cbd2da;
}
QLineEdit[readOnly="true"] { background: #f4f7fa; }
QSpinBox, QDoubleSpinBox { padding-right: 18px; }
QSpinBox::up-button, QDoubleSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::down-button {
  subcontrol-origin: border; width: 16px; border-left: 1px solid #c3ceda;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e2e8ef);
}
QSpinBox::up-button, QDoubleSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 3px; }
QSpinBox::down-button, QDoubleSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 3px; }
QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover, QSpinBox::down-button:hover,
QDoubleSpinBox::down-button:hover { background: #c9e1fb; }
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow { image: url(:/skin/arrow-up.xpm); width: 7px; height: 4px; }
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow { image: url(:/skin/arrow-down.xpm); width: 7px; height: 4px; }
QComboBox::drop-down {
  subcontrol-origin: padding; subcontrol-position: top right; width: 18px; border-left: 1px solid #c3ceda;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e2e8ef);
  border-top-right-radius: 3px; border-bottom-right-radius: 3px;
}
QComboBox::drop-down:hover { background: #c9e1fb; }
QComboBox::down-arrow { image: url(:/skin/arrow-down.xpm); width: 7px; height: 4px; }
QComboBox::down-arrow:disabled { image: url(:/skin/arrow-disabled-down.xpm); }
QComboBox QAbstractItemView {
  background: #ffffff; border: 1px solid #a7b5c5; selection-background-color: #1f7ae0; selection-color: #ffffff;
}
QProgressBar {
  border: 1px solid #a7b5c5; border-radius: 4px; background: #eef2f6; color: #1f2f44; text-align: center;
  min-height: 14px;
}
QProgressBar::chunk {
  border-radius: 3px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5aa7f5, stop:1 #1f7ae0);
}
QSlider::groove:horizontal { height: 4px; background: #c3ceda; border-radius: 2px; }
QSlider::sub-page:horizontal { background: #1f7ae0; border-radius: 2px; }
QSlider::handle:horizontal {
  width: 14px; height: 14px; margin: -6px 0; border-radius: 7px; border: 1px solid #17629b;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #c9e1fb);
}
QCheckBox, QRadioButton { color: #1f2f44; background: transparent; spacing: 5px; }
QCheckBox::indicator, QRadioButton::indicator {
  width: 13px; height: 13px; border: 1px solid #8ea0b4; background: #ffffff;
}
QCheckBox::indicator { border-radius: 3px; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: #1f7ae0; }
QCheckBox::indicator:checked { background: #1f7ae0; border-color: #17629b; image: url(:/skin/check.xpm); }
QRadioButton::indicator:checked {
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #ffffff, stop:0.35 #ffffff,
                              stop:0.45 #1f7ae0, stop:1 #1f7ae0);
  border-color: #17629b;
}
QToolTip { color: #1f2f44; background: #fffbe6; border: 1px solid #c9b26b; }
)");
}

} // namespace fw::ui::skin
