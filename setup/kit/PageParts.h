#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Building blocks of the installer's and the uninstaller's pages.
namespace fw::install {

// The windows' text font: a sans serif of 11 pixels.
QFont windowFont();
// A label at (x, y) sized to its text, in the parent's font or a variant.
QLabel* placeLabel(QWidget* parent, const QString& text, int x, int y, int pixelSize = 0, bool bold = false);
void fillBackground(QWidget* widget, const QColor& colour);
// An etched horizontal line across the parent at y.
void placeRule(QWidget* parent, int y);
// The white 58-pixel header of an inner page: bold title, sub-title and the
// product icon at the top right, with a line below.
void placeHeader(QWidget* page, const QString& title, const QString& subtitle);

} // namespace fw::install
