#pragma once

#include "ui/mark/ProductMark.h"

#include <QPixmap>

// The installer's and uninstaller's pictures, drawn in code.
namespace fw::install {

// The product icon, the same as the program's.
using ui::skin::productIcon;
// The tall picture on the first and last wizard pages (164 x 312).
QPixmap setupBanner();
// A closed folder, `size` pixels square.
QPixmap folderIcon(int size);

} // namespace fw::install
