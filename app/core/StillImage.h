// Still pictures written by their file name's extension: GIF through the
// program's own GIF engine, every other format through the image writers.
#pragma once

#include <string>

#include "platform/imaging/ImageWriter.h"

namespace fw {

// As writeImage, and also "gif": a single-frame GIF with a palette made for
// the picture (true colour asks for 8 bits, as a GIF holds at most 256 colours).
WriteResult writeStillImage(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);

// True when writeStillImage knows the extension of path.
bool isStillImageName(const std::string& path);

}  // namespace fw
