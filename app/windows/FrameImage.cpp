#include "app/windows/FrameImage.h"

namespace fw {

QImage toQImage(const FrameBitmap& frame)
{
    if (frame.empty())
        return {};
    // Blue, green, red (, alpha) in memory is what these two formats hold.
    QImage::Format format;
    switch (frame.bitsPerPixel()) {
    case 32: format = QImage::Format_RGB32; break;
    case 24: format = QImage::Format_BGR888; break;
    default: return {};
    }
    return QImage(frame.bits(), frame.width(), frame.height(), frame.stride(), format).copy();
}

} // namespace fw
