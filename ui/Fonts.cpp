/*
 * Builds DejaVu Sans fonts by pixel size, either as given or shrunk until the line height fits a
 * cell.
 */
#include "ui/Fonts.h"

#include <QFontMetrics>

namespace fw::ui {

QFont sansFontByCharacterHeight(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setPixelSize(pixels);
    return font;
}

QFont sansFont(int cellHeight, bool bold)
{
    QFont font = sansFontByCharacterHeight(cellHeight, bold);
    int size = cellHeight;
    // Size 6 is the floor and is taken unmeasured; a smaller cellHeight is used as it is.
    for (; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight)
            break;
    }
    font.setPixelSize(size);
    return font;
}

} // namespace fw::ui
