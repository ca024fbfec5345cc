#include <cstring>
#include <stdexcept>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Bytes.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// One row as run-length packets of up to 128 pixels: a repeated pixel is a
// run packet, anything else goes into raw packets.
void packRow(Bytes& b, const uint8_t* row, int width, int bytes)
{
    auto same = [&](int i, int j) { return std::memcmp(row + i * bytes, row + j * bytes, size_t(bytes)) == 0; };
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 128 && same(x, x + run))
            ++run;
        if (run > 1) {
            b.u8(0x80 | unsigned(run - 1));
            b.append(row + x * bytes, size_t(bytes));
            x += run;
            continue;
        }
        int raw = 1;
        while (x + raw < width && raw < 128 && !(x + raw + 1 < width && same(x + raw, x + raw + 1)))
            ++raw;
        b.u8(unsigned(raw - 1));
        b.append(row + x * bytes, size_t(raw * bytes));
        x += raw;
    }
}
}  // namespace

void writeTga(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    if (picture.width() > 0xFFFF || picture.height() > 0xFFFF)
        throw std::runtime_error("The picture is too large for a TGA file");
    const int depth = settings.depth();
    // The format has no 1-bit pixels: black and white is an 8-bit
    // black-and-white image (types 3 and 11) holding 0 and 255.
    FrameBitmap image;
    int type = 0;
    if (depth == 24) {
        image = toTrueColor(picture);
        type = 2;
    } else if (depth == 1) {
        const FrameBitmap mono = toMonochrome(picture);
        image.resize(mono.width(), mono.height(), 8);
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x)
                image.scanLine(y)[x] = mono.pixel(x, y) ? 255 : 0;
        type = 3;
    } else {
        image = toDepth(picture, 8);
        type = 1;
    }
    const bool mapped = type == 1;
    const int bytes = image.bitsPerPixel() / 8;
    const auto& table = image.colorTable();

    Bytes b;
    b.u8(0);                  // no image id
    b.u8(mapped ? 1 : 0);     // colour map present
    b.u8(unsigned(settings.tgaCompression ? type + 8 : type));
    b.u16(0);
    b.u16(mapped ? unsigned(table.size()) : 0);
    b.u8(mapped ? 24 : 0);
    b.u16(0);
    b.u16(0);
    b.u16(unsigned(image.width()));
    b.u16(unsigned(image.height()));
    b.u8(unsigned(image.bitsPerPixel()));
    b.u8(0x20);  // rows from the top
    if (mapped)
        for (const Rgb& c : table) {
            b.u8(c.b); b.u8(c.g); b.u8(c.r);
        }
    for (int y = 0; y < image.height(); ++y) {
        if (settings.tgaCompression)
            packRow(b, image.scanLine(y), image.width(), bytes);
        else
            b.append(image.scanLine(y), size_t(image.width() * bytes));
    }
    // Version 2 footer without extension or developer areas.
    b.u32(0);
    b.u32(0);
    b.text("TRUEVISION-XFILE.");
    b.u8(0);
    writeFileBytes(path, b.data);
}

}  // namespace fw::imaging
