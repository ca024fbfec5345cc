// Draws the product mark into the icon theme's folders for the package:
// hicolor/NxN/apps/framewright.png at each size and scalable/apps/framewright.svg,
// all from the same drawing the programs show.
#include "ui/mark/ProductMark.h"

#include <QDir>
#include <QImage>
#include <QSvgGenerator>

#include <cstdio>

// Returns 2 for a wrong argument count, 1 as soon as a folder or file cannot be written, and 0
// when all are done. Files written before a failure stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fw_icon_art HICOLOR_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // %2 stands twice and one arg() fills both, giving 16x16/apps for size 16.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so it must be cleared before drawing.
        icon.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter painter(&icon);
            fw::ui::skin::paintLogo(painter, QRectF(0, 0, size, size));
        }
        if (!QDir().mkpath(folder) || !icon.save(folder + QStringLiteral("/framewright.png"))) {
            std::fprintf(stderr, "fw_icon_art: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    const QString scalable = root + QStringLiteral("/scalable/apps");
    QSvgGenerator svg;
    svg.setFileName(scalable + QStringLiteral("/framewright.svg"));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Framewright"));
    // The folder has to exist before begin(), which opens the SVG file for writing.
    if (!QDir().mkpath(scalable))
        return 1;
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "fw_icon_art: cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    fw::ui::skin::paintLogo(painter, QRectF(0, 0, 256, 256));
    // end() finishes the drawing, so its result counts towards the exit code.
    return painter.end() ? 0 : 1;
}
