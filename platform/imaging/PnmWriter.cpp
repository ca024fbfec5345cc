/*
 * Writes the binary Netpbm formats: P6 for colour, P5 for grey and P4 for black and white. Each
 * writer converts the picture, builds the header and the unpadded rows in memory, and writes the
 * file in one go. The settings are not read, so the format alone decides the depth.
 */
#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Bytes.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// A P6 picture 3 wide and 2 high gets the lines "P6", "3 2" and "255". P4 has no maximum value, so
// its writer leaves that line out.
Bytes header(const char* magic, const FrameBitmap& image, bool withMaximum)
{
    Bytes b;
    b.text(magic);
    b.text("\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n");
    if (withMaximum)
        b.text("255\n");
    return b;
}
}  // namespace

void writePpm(const FrameBitmap& picture, const std::string& path, const WriterSettings&)
{
    const FrameBitmap image = toTrueColor(picture);
    Bytes b = header("P6", image, true);
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Our rows are blue, green, red, while P6 wants red first.
            b.u8(row[x * 3 + 2]); b.u8(row[x * 3 + 1]); b.u8(row[x * 3]);
        }
    }
    writeFileBytes(path, b.data);
}

// The weights 77, 150 and 29 add up to 256, so the shift by 8 brings the sum back to a byte: white
// gives 65280 >> 8 = 255.
void writePgm(const FrameBitmap& picture, const std::string& path, const WriterSettings&)
{
    const FrameBitmap image = toTrueColor(picture);
    Bytes b = header("P5", image, true);
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.scanLine(y);
        // The engine's grey weighting, so grey output agrees everywhere.
        for (int x = 0; x < image.width(); ++x)
            b.u8((77u * row[x * 3 + 2] + 150u * row[x * 3 + 1] + 29u * row[x * 3]) >> 8);
    }
    writeFileBytes(path, b.data);
}

void writePbm(const FrameBitmap& picture, const std::string& path, const WriterSettings&)
{
    // toDepth would not do here: it returns a 1-bit picture with its own table, where index 1 need
    // not be white.
    const FrameBitmap image = toMonochrome(picture);
    Bytes b = header("P4", image, false);
    // A set bit is black here, while our index 1 is white: invert.
    const int rowBytes = (image.width() + 7) / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.scanLine(y);
        for (int i = 0; i < rowBytes; ++i) {
            // Inverting also turns zero padding bits into ones, so the last byte is masked. At
            // width 10 it holds 2 pixels, and 0xFF << 6 keeps just the top two bits.
            uint8_t v = uint8_t(~row[i]);
            if (i == rowBytes - 1 && image.width() % 8)
                v &= uint8_t(0xFF << (8 - image.width() % 8));
            b.u8(v);
        }
    }
    writeFileBytes(path, b.data);
}

}  // namespace fw::imaging
