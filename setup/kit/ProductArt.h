#pragma once

#include <QPixmap>

// The installer's and uninstaller's pictures, drawn in code.
namespace fw::install {

// The product icon: a film frame turning into a GIF, `size` pixels square.
QPixmap productIcon(int size);
// The tall picture on the first and last wizard pages (164 x 312).
QPixmap setupBanner();
// A closed folder, `size` pixels square.
QPixmap folderIcon(int size);

} // namespace fw::install
