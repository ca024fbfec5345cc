#include <stdexcept>
#include <vector>

#include "platform/bitmap/Stretch.h"
#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Bytes.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// Which icon pixels are transparent: those whose source pixel (at the
// truncated scaled position) has exactly the transparent colour. Taken from
// the source so scaling's blended colours do not hide the key colour.
std::vector<bool> transparencyMask(const FrameBitmap& source, int size, const WriterSettings& settings)
{
    std::vector<bool> mask(size_t(size) * size_t(size), false);
    if (!settings.iconTransparentColor)
        return mask;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int sx = int(int64_t(x) * source.width() / size);
            const int sy = int(int64_t(y) * source.height() / size);
            mask[size_t(y) * size_t(size) + size_t(x)] = source.colorAt(sx, sy) == *settings.iconTransparentColor;
        }
    return mask;
}
}  // namespace

void writeIco(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    const int size = settings.iconSize;
    if (size != 16 && size != 32 && size != 64)
        throw std::runtime_error("An icon is 16, 32 or 64 pixels square");
    const int bitCount = settings.iconBitCount == 4 || settings.iconBitCount == 8 ? settings.iconBitCount : 32;

    const FrameBitmap source = toTrueColor(picture);
    FrameBitmap colours = source.width() == size && source.height() == size
        ? source
        : stretchBilinear(source, size, size);
    const std::vector<bool> mask = transparencyMask(source, size, settings);
    // Transparent pixels are drawn as (screen AND mask) XOR colour: their
    // colour must be black for the screen to show through unchanged.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (mask[size_t(y) * size_t(size) + size_t(x)])
                colours.setPixel(x, y, 0);

    FrameBitmap image = bitCount == 32 ? colours.converted(32) : toDepth(colours, bitCount);
    if (bitCount == 32)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.scanLine(y)[x * 4 + 3] = mask[size_t(y) * size_t(size) + size_t(x)] ? 0 : 255;
    // Icon readers expect the full table of 2^bits entries.
    if (bitCount < 32)
        image.colorTable().resize(size_t(1) << bitCount);

    const int maskStride = ((size + 31) / 32) * 4;
    const uint32_t tableBytes = uint32_t(image.colorTable().size()) * 4;
    const uint32_t dataBytes = 40 + tableBytes + uint32_t(image.byteSize()) + uint32_t(maskStride * size);

    Bytes b;
    b.u16(0);
    b.u16(1);  // icon
    b.u16(1);  // one image
    b.u8(unsigned(size));
    b.u8(unsigned(size));
    b.u8(bitCount == 4 ? 16 : 0);
    b.u8(0);
    b.u16(1);
    b.u16(unsigned(bitCount));
    b.u32(dataBytes);
    b.u32(6 + 16);

    b.u32(40);
    b.u32(uint32_t(size));
    b.u32(uint32_t(size * 2));  // colour rows and mask rows
    b.u16(1);
    b.u16(unsigned(bitCount));
    b.u32(0);
    b.u32(uint32_t(image.byteSize()) + uint32_t(maskStride * size));
    b.u32(0);
    b.u32(0);
    b.u32(0);
    b.u32(0);
    for (const Rgb& c : image.colorTable()) {
        b.u8(c.b); b.u8(c.g); b.u8(c.r); b.u8(0);
    }
    for (int y = size - 1; y >= 0; --y)
        b.append(image.scanLine(y), size_t(image.stride()));
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskStride), 0);
        for (int x = 0; x < size; ++x)
            if (mask[size_t(y) * size_t(size) + size_t(x)])
                row[size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
        b.append(row.data(), row.size());
    }
    writeFileBytes(path, b.data);
}

}  // namespace fw::imaging
