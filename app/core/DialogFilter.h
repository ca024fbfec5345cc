// File dialog filters, written once in the classic "description|patterns|..."
// form and handed to the dialog as one "description (patterns)" entry each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The open dialog's list; the seventh entry, "All Media", is preselected.
inline constexpr const char* kOpenVideoFilter =
    "AVI *.avi|*.avi|MPEG *.mpg;*.mpeg;*.m1v;*.mp2|*.mpg;*.mpeg;*.m1v;*.mp2|Windows Media "
    "*.wmv;*.wm;*.asf|*.wmv;*.wm;*.asf|DVD *.vob|*.vob|MicroSoft TV *.dvr-ms|*.dvr-ms|RealMedia "
    "*.rm;*.rmvb|*.rm;*.rmvb|All Media|*.avi;*.mpg;*.mpeg;*.m1v;*.mp2;*.wmv;*.wm;*.asf;*.vob;*.dvr-ms;*.rm;*.rmvb;"
    "*.mp4;*.3gp;*.mov;*.mkv|Other Media *.*|*.*";
inline constexpr int kOpenVideoFilterIndex = 6;

// The capture's save dialog list; the third entry, TIFF, is preselected.
inline constexpr const char* kCaptureFilter =
    "JPEG Bitmap (JPG)|*.jpg|CompuServe Bitmap (GIF)|*.gif|TIFF Bitmap (TIF)|*.tif|PaintBrush (PCX)|*.pcx|"
    "Portable Network Graphics (PNG)|*.png|Windows Bitmap (BMP)|*.bmp|OS/2 Bitmap (BMP)|*.bmp|Targa Bitmap "
    "(TGA)|*.tga|Portable PixMap (PXM)|*.pxm|Portable PixMap (PPM)|*.ppm|Portable GreyMap (PGM)|*.pgm|Portable "
    "Bitmap (PBM)|*.pbm|JPEG2000 (JP2)|*.jp2|JPEG2000 Code Stream (J2K)|*.j2k|Multipage PCX (DCX)|*.dcx";
inline constexpr int kCaptureFilterIndex = 2;

struct DialogFilter {
    std::string description;            // as the list shows it
    std::vector<std::string> patterns;  // "*.avi", ...; "*" for every file
    // "description (patterns)": the patterns in both letter cases, since
    // file names here are case-sensitive and cameras write ".MOV".
    std::string entry() const;
};

// Splits the classic form into its entries; "*.*" becomes "*" (every file,
// with or without a dot).
std::vector<DialogFilter> parseDialogFilter(std::string_view filter);

}  // namespace fw
