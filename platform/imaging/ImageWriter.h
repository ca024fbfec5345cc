// Still-image writers, chosen by the file name's extension.
#pragma once

#include <optional>
#include <string>

#include "platform/bitmap/FrameBitmap.h"

namespace fw {

enum class TiffCompression { None, LZW, JPEG, Deflate };

// How a picture is written. The settings stay as they are between writes,
// so one object serves a whole run.
struct WriterSettings {
    // 1, 4 or 8 bits with 1 sample (a palette made from the picture, or
    // black and white for 1 bit); 8 bits with 3 samples is true colour.
    int bitsPerSample = 8;
    int samplesPerPixel = 3;

    int jpegQuality = 80;  // 1 to 100
    bool writeExif = false;
    std::string exifMake, exifModel, exifSoftware;

    bool tgaCompression = false;  // run-length packets

    TiffCompression tiffCompression = TiffCompression::None;
    int tiffJpegQuality = 90;

    // The one image an icon holds: square, 16, 32 or 64 pixels; 4, 8 or 32 bits.
    int iconSize = 32;
    int iconBitCount = 8;
    // Pixels of exactly this colour become fully transparent in an icon.
    std::optional<Color> iconTransparentColor;

    // 1, 4, 8 or 24: the depth the settings ask for.
    int depth() const { return samplesPerPixel >= 3 ? 24 : bitsPerSample; }
};

struct WriteResult {
    bool ok = true;
    std::string message;  // why the file could not be written
    explicit operator bool() const { return ok; }
};

// Writes the picture (any depth) to path in the format its extension names:
// jpg/jpeg, bmp, tga, tif/tiff, pcx, dcx, png, ico, pxm/ppm/pnm, pgm,
// pbm, jp2, j2k. The file appears only when it is complete; on failure an
// existing file of that name is left as it was.
WriteResult writeImage(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);

// Writes the picture with an encoder of the caller's (a format written above
// this layer), with writeImage's checks and its way of reporting failures.
using Encoder = void (*)(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
WriteResult writeImageWith(Encoder encode, const FrameBitmap& picture, const std::string& path,
                           const WriterSettings& settings);

// True when writeImage knows the extension of path.
bool isWritableImageName(const std::string& path);

}  // namespace fw
