/*
 * Builds the cube with blue varying fastest, so (51, 43, 102) lands at 42 + 6 + 2 = 50; the four
 * greys then fill it up to 256.
 */
#include "gif/HalftonePalette.h"

namespace fw::gif {

std::vector<Rgb> halftonePalette()
{
    static const uint8_t greenLevels[7] = {0, 43, 85, 128, 170, 213, 255};
    std::vector<Rgb> palette;
    palette.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({uint8_t(51 * r), greenLevels[g], uint8_t(51 * b)});
    for (int v = 51; v <= 204; v += 51)
        palette.push_back({uint8_t(v), uint8_t(v), uint8_t(v)});
    return palette;
}

}  // namespace fw::gif
