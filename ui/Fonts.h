#pragma once
#include <QFont>

namespace fw::ui {

// The windows were designed around "MS Sans Serif" with sizes given as the
// font's cell height in pixels; this returns the sans-serif face we ship with
// the largest pixel size whose line height still fits that cell.
QFont sansFont(int cellHeight, bool bold = false);

// The same face sized by its character (em) height in pixels.
QFont sansFontByCharacterHeight(int pixels, bool bold = false);

} // namespace fw::ui
