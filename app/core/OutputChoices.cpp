/*
 * Turns list positions into what the encoder and file names need, through tables that must keep
 * the order of the lists in the header.
 */
#include "app/core/OutputChoices.h"

namespace fw {

const char* outputExtension(OutputFormat format)
{
    static constexpr std::array<const char*, kOutputFormatItems.size()> extensions = {
        "gif", "gif", "jpg", "bmp", "tga", "tif", "pcx", "png", "ico", "webp", "png", "mp4", "webm"};
    return extensions[size_t(format)];
}

gif::TReductionMethod reductionForItem(int item)
{
    static constexpr std::array<gif::TReductionMethod, 7> methods = {
        gif::rdOctree,       gif::rdHalftone256, gif::rdWebCube216, gif::rdGrayScale256,
        gif::rdSystem20,     gif::rdSystemGray4, gif::rdMonochrome,
    };
    // An item outside the list falls back to the first method.
    return item >= 0 && item < int(methods.size()) ? methods[size_t(item)] : gif::rdOctree;
}

int loopSettingForCycle(int item)
{
    // Counts replays after the first showing, so "5 Times" gives 4.
    switch (item) {
    case 1: return 4;
    case 2: return 1;
    default: return 0;
    }
}

}  // namespace fw
