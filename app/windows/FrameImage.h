#pragma once
#include "platform/bitmap/FrameBitmap.h"

#include <QImage>

namespace fw {

// A true-colour frame (24 or 32 bits) as a Qt image of its own; a null image
// for any other depth or an empty frame.
QImage toQImage(const FrameBitmap& frame);

} // namespace fw
