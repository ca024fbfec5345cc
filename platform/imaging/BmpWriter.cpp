#include "platform/imaging/Bytes.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

void writeBmp(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    const FrameBitmap image = toDepth(picture, settings.depth());
    // Our rows already have the bitmap's 4-byte padding; only the order flips.
    const uint32_t entries = uint32_t(image.colorTable().size());
    const uint32_t headers = 14 + 40 + 4 * entries;
    const uint32_t pixels = uint32_t(image.byteSize());

    Bytes b;
    b.text("BM");
    b.u32(headers + pixels);
    b.u32(0);
    b.u32(headers);
    b.u32(40);
    b.u32(uint32_t(image.width()));
    b.u32(uint32_t(image.height()));  // positive: rows stored bottom-up
    b.u16(1);
    b.u16(unsigned(image.bitsPerPixel()));
    b.u32(0);  // no compression
    b.u32(pixels);
    b.u32(2835);  // 72 dots per inch
    b.u32(2835);
    b.u32(entries);
    b.u32(0);
    for (const Rgb& c : image.colorTable()) {
        b.u8(c.b); b.u8(c.g); b.u8(c.r); b.u8(0);
    }
    for (int y = image.height() - 1; y >= 0; --y)
        b.append(image.scanLine(y), size_t(image.stride()));
    writeFileBytes(path, b.data);
}

}  // namespace fw::imaging
