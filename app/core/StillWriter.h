// Writing one processed frame (or a TV wall) as a still image with the
// output window's per-format choices.
#pragma once

#include <string>

#include "platform/bitmap/FrameBitmap.h"
#include "platform/imaging/ImageWriter.h"

namespace fw {

// The still formats, numbered as the output window's format list.
enum class StillFormat { Gif = 1, Jpeg = 2, Bmp = 3, Tga = 4, Tiff = 5, Pcx = 6, Png = 7, Ico = 8 };

enum class BmpColors { BlackWhite, BlackWhiteDithered, Colors16, Colors256, TrueColor };
enum class StillColors { Monochrome, Colors256, TrueColor };  // TGA and TIFF
enum class IconColors { Colors16, Colors256, TrueColor };

// The option groups of the output window, with their defaults.
struct StillOptions {
    int jpegQuality = 80;
    BmpColors bmp = BmpColors::TrueColor;
    StillColors tga = StillColors::TrueColor;
    bool tgaCompression = false;
    StillColors tiff = StillColors::TrueColor;
    TiffCompression tiffCompression = TiffCompression::None;
    int iconSize = 32;
    IconColors icon = IconColors::Colors256;
    bool iconTransparent = false;
    Color iconTransparentColor = 0;
};

// Holds the writer's settings for a whole run: they stay set between writes.
class StillWriter {
public:
    // Sets the format's settings and writes the picture to name (whose
    // extension picks the encoder).
    WriteResult writeStill(const FrameBitmap& picture, const std::string& name, StillFormat format,
                           const StillOptions& options);

    const WriterSettings& settings() const { return settings_; }

private:
    WriterSettings settings_;
};

}  // namespace fw
