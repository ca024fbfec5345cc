// Pictures and read-back helpers shared by the imaging tests.
#pragma once

#include <string>
#include <vector>

#include "platform/bitmap/FrameBitmap.h"
#include "tests/support/RunCommand.h"

namespace fw::test {

// Six colours in an uneven pattern on an odd size (row padding matters), each
// colour in its own 5-bit colour cell so a palette holds them exactly.
inline FrameBitmap sixColourPicture(int width = 37, int height = 23)
{
    static const Color colours[6] = {makeColor(255, 0, 0),     makeColor(0, 255, 0), makeColor(0, 0, 255),
                                     makeColor(255, 255, 255), makeColor(0, 0, 0),   makeColor(200, 100, 50)};
    FrameBitmap p(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, colours[(x / 5 + 2 * (y / 4)) % 6]);
    return p;
}

// The picture as red, green, blue bytes, row after row.
inline std::vector<uint8_t> rgbBytes(const FrameBitmap& p)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Color c = p.colorAt(x, y);
            out.insert(out.end(), {colorR(c), colorG(c), colorB(c)});
        }
    return out;
}

// What ImageMagick decodes from a file, as red, green, blue (or with alpha) bytes.
inline std::vector<uint8_t> decodedBytes(const std::string& path, const char* layout = "rgb")
{
    const std::string out = runCommand("convert " + quoted(path) + "[0] -depth 8 " + layout + ":-");
    return {out.begin(), out.end()};
}

inline std::string identify(const std::string& path, const std::string& format)
{
    return runCommand("identify -format " + quoted(format) + " " + quoted(path) + "[0]");
}

}  // namespace fw::test
