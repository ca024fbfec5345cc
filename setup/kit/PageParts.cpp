/*
 * Assembles page pieces at fixed pixel positions, without layouts; placeHeader combines the label,
 * background and rule helpers into one band. Widths are read from the parent once, so the page
 * needs its final size first. Each new widget is a child of the parent it is given, which deletes
 * it.
 */
#include "setup/kit/PageParts.h"

#include "setup/kit/ProductArt.h"

#include <QFrame>
#include <QLabel>

namespace fw::install {

QFont windowFont()
{
    QFont f;
    f.setFamilies({"Liberation Sans", "DejaVu Sans"});
    f.setPixelSize(11);
    return f;
}

QLabel* placeLabel(QWidget* parent, const QString& text, int x, int y, int pixelSize, bool bold)
{
    auto* l = new QLabel(text, parent);
    QFont f = parent->font();
    if (pixelSize)
        f.setPixelSize(pixelSize);
    // Set either way, so a bold parent font does not carry over to a plain label.
    f.setBold(bold);
    l->setFont(f);
    l->move(x, y);
    // Comes after setFont, so the size fits the final font.
    l->adjustSize();
    return l;
}

void fillBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

void placeRule(QWidget* parent, int y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, y, parent->width(), 2);
}

void placeHeader(QWidget* page, const QString& title, const QString& subtitle)
{
    auto* header = new QWidget(page);
    header->setGeometry(0, 0, page->width(), 58);
    fillBackground(header, Qt::white);
    placeLabel(header, title, 20, 11, 0, true);
    placeLabel(header, subtitle, 34, 31);
    auto* icon = new QLabel(header);
    icon->setPixmap(productIcon(40));
    // On a 500-pixel page the icon spans 452 to 492, leaving 8 pixels.
    icon->setGeometry(page->width() - 48, 9, 40, 40);
    placeRule(page, 58);
}

} // namespace fw::install
