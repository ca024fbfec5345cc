#include <stdexcept>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Bytes.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// Run-length codes one plane line: a count byte 0xC1..0xFF before a value,
// and any value with its two top bits set always in such a pair.
void packLine(Bytes& b, const std::vector<uint8_t>& line)
{
    size_t i = 0;
    while (i < line.size()) {
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i])
            ++run;
        if (run > 1 || line[i] >= 0xC0)
            b.u8(0xC0 | unsigned(run));
        b.u8(line[i]);
        i += run;
    }
}

// The PCX picture: 1 bit (one plane), 8 bits with the 256-colour table after
// the pixels, or true colour as red, green and blue planes.
std::vector<uint8_t> encodePcx(const FrameBitmap& picture, int depth)
{
    if (picture.width() > 0xFFFF || picture.height() > 0xFFFF)
        throw std::runtime_error("The picture is too large for a PCX file");
    const FrameBitmap image = toDepth(picture, depth == 1 || depth == 24 ? depth : 8);
    const int bits = image.bitsPerPixel() == 1 ? 1 : 8;
    const int planes = image.bitsPerPixel() == 24 ? 3 : 1;
    const int lineBytes = ((image.width() * bits + 7) / 8 + 1) & ~1;  // even

    Bytes b;
    b.u8(0x0A);
    b.u8(5);
    b.u8(1);
    b.u8(unsigned(bits));
    b.u16(0);
    b.u16(0);
    b.u16(unsigned(image.width() - 1));
    b.u16(unsigned(image.height() - 1));
    b.u16(72);
    b.u16(72);
    // The 16-colour header table; a 1-bit picture takes its two entries.
    for (int i = 0; i < 16; ++i) {
        const Rgb c = bits == 1 && size_t(i) < image.colorTable().size() ? image.colorTable()[size_t(i)] : Rgb{};
        b.u8(c.r); b.u8(c.g); b.u8(c.b);
    }
    b.u8(0);
    b.u8(unsigned(planes));
    b.u16(unsigned(lineBytes));
    b.u16(1);  // colour
    b.u16(0);
    b.u16(0);
    b.zeros(54);

    std::vector<uint8_t> line(static_cast<size_t>(lineBytes), 0);
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.scanLine(y);
        for (int p = 0; p < planes; ++p) {
            std::fill(line.begin(), line.end(), 0);
            if (planes == 3) {
                for (int x = 0; x < image.width(); ++x)
                    line[size_t(x)] = row[x * 3 + 2 - p];  // stored blue, green, red
            } else {
                std::copy(row, row + (image.width() * bits + 7) / 8, line.begin());
            }
            packLine(b, line);
        }
    }
    if (bits == 8 && planes == 1) {
        b.u8(0x0C);
        for (size_t i = 0; i < 256; ++i) {
            const Rgb c = i < image.colorTable().size() ? image.colorTable()[i] : Rgb{};
            b.u8(c.r); b.u8(c.g); b.u8(c.b);
        }
    }
    return b.data;
}
}  // namespace

void writePcx(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    writeFileBytes(path, encodePcx(picture, settings.depth()));
}

void writeDcx(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    // Multi-page PCX: the identifier, a table of 1024 page offsets ended by
    // a zero entry, then the pages; we write one.
    constexpr uint32_t tableEnd = 4 + 1024 * 4;
    Bytes b;
    b.u32(987654321);
    b.u32(tableEnd);
    b.zeros(tableEnd - b.size());
    const std::vector<uint8_t> page = encodePcx(picture, settings.depth());
    b.append(page.data(), page.size());
    writeFileBytes(path, b.data);
}

}  // namespace fw::imaging
