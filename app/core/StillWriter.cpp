/*
 * Turns a format and its options into writer settings, then hands the picture to writeStillImage.
 * The settings belong to the object and each format changes just the fields it uses, so the others
 * keep what an earlier write left in them. The format chooses the settings while the name chooses
 * the encoder, so callers must pass a matching pair.
 */
#include "app/core/StillWriter.h"

#include "app/core/StillImage.h"
#include "gif/ColorReduction.h"
#include "platform/imaging/Palette.h"

namespace fw {

namespace {
void setDepth(WriterSettings& s, int bits, int samples)
{
    s.bitsPerSample = bits;
    s.samplesPerPixel = samples;
}

// True colour is three samples of 8 bits, 24 bits a pixel; the other choices use a single sample
// of 1 or 8 bits.
void setDepth(WriterSettings& s, StillColors colors)
{
    switch (colors) {
    case StillColors::Monochrome: setDepth(s, 1, 1); break;
    case StillColors::Colors256: setDepth(s, 8, 1); break;
    case StillColors::TrueColor: setDepth(s, 8, 3); break;
    }
}
}  // namespace

WriteResult StillWriter::writeStill(const FrameBitmap& picture, const std::string& name, StillFormat format,
                                    const StillOptions& options)
{
    WriterSettings& s = settings_;
    const FrameBitmap* toWrite = &picture;
    // Declared outside the switch because toWrite may point at it until the final call.
    FrameBitmap blackWhite;
    switch (format) {
    case StillFormat::Jpeg:
        s.jpegQuality = options.jpegQuality;
        // The make doubles as the mark that the EXIF fields are filled: once it is set, all four
        // stay as they are.
        if (s.exifMake.empty()) {
            s.exifMake = "Vek";
            s.exifModel = "Zintra Digital Studio";
            s.exifSoftware = "Framewright";
            s.writeExif = true;
        }
        break;
    case StillFormat::Bmp:
        switch (options.bmp) {
        case BmpColors::BlackWhite:
        case BmpColors::BlackWhiteDithered:
            // Both branches give a one-bit picture, but the second spreads the error by Stucki
            // dithering before the pixels are packed.
            blackWhite = options.bmp == BmpColors::BlackWhite
                             ? imaging::toMonochrome(picture)
                             : imaging::packIndexed(
                                   gif::ReduceToPalette(picture, gif::rdMonochrome, gif::dkStucki, 8), 1, 2);
            toWrite = &blackWhite;
            setDepth(s, 1, 1);
            break;
        case BmpColors::Colors16: setDepth(s, 4, 1); break;
        case BmpColors::Colors256: setDepth(s, 8, 1); break;
        case BmpColors::TrueColor: setDepth(s, 8, 3); break;
        }
        break;
    case StillFormat::Tga:
        setDepth(s, options.tga);
        s.tgaCompression = options.tgaCompression;
        break;
    case StillFormat::Tiff:
        setDepth(s, options.tiff);
        s.tiffCompression = options.tiffCompression;
        s.tiffJpegQuality = 90;
        break;
    case StillFormat::Pcx:
    case StillFormat::Png:
    case StillFormat::Gif:
        setDepth(s, 8, 1);
        break;
    case StillFormat::Ico:
        s.iconSize = options.iconSize;
        switch (options.icon) {
        case IconColors::Colors16: s.iconBitCount = 4; setDepth(s, 4, 1); break;
        case IconColors::Colors256: s.iconBitCount = 8; setDepth(s, 8, 1); break;
        case IconColors::TrueColor: s.iconBitCount = 32; setDepth(s, 8, 3); break;
        }
        // Cleared first because the settings persist: a colour from an earlier icon would
        // otherwise stay in force with transparency switched off.
        s.iconTransparentColor.reset();
        if (options.iconTransparent)
            s.iconTransparentColor = options.iconTransparentColor;
        break;
    }
    return writeStillImage(*toWrite, name, s);
}

}  // namespace fw
