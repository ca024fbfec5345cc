// The output window's choices for a generation run, with the window's defaults.
#pragma once

#include "app/core/PlayOrder.h"
#include "app/core/StillWriter.h"
#include "gif/GIFTypes.h"

#include <array>
#include <cstdint>
#include <string>

namespace fw {

// Items of the output format list, in the list's order.
enum class OutputFormat { AnimatedGif = 0, StillGif, Jpeg, Bmp, Tga, Tiff, Pcx, Png, Ico, WebP, Apng, Mp4, WebM };

inline constexpr std::array<const char*, 13> kOutputFormatItems = {
    "Animated GIF (*.gif)",       "Still GIF (*.gif)",        "JPEG Bitmap (*.jpg)",
    "Windows Bitmap (*.bmp)",     "Targa Bitmap (*.tga)",     "TIFF Bitmap (*.tif)",
    "PaintBrush (*.pcx)",         "Portable Network Graphics (*.png)", "Windows Icon (*.ico)",
    "Animated WebP (*.webp)",     "Animated PNG (*.png)",     "MP4 Video (*.mp4)",
    "WebM Video (*.webm)",
};

// Formats written as one animation of all the frames rather than a file per frame.
inline constexpr bool isAnimatedFormat(OutputFormat format)
{
    return format == OutputFormat::AnimatedGif || format >= OutputFormat::WebP;
}

// Items of the animated GIF's colour reduction list.
inline constexpr std::array<const char*, 7> kColorReductionItems = {
    "Best Quality (slowest)", "Windows 256 Colors",   "Netscape 216 Colors", "GrayScale ",
    "Windows 20 Colors",      "Windows 4 GrayScale ", "Monochrome B/W",
};

// Items of the Cycle list.
inline constexpr std::array<const char*, 4> kCycleItems = {"Always cycling", "5 Times", "2 Times", "1 Times"};
inline constexpr int kCycleOnce = 3;  // "1 Times": no looping extension at all

const char* outputExtension(OutputFormat format);
gif::TReductionMethod reductionForItem(int item);
// The loop count a Cycle item gives: 0 (forever), 4, 1, and 0 for "1 Times".
int loopSettingForCycle(int item);

struct OutputChoices {
    bool toFolder = false;        // "To Folder " rather than "Original Image Folder"
    std::string folder;           // the folder field
    std::string fileName;         // the converter's -o: a name or pattern (OutputNaming.h); empty: the video's
    OutputFormat format = OutputFormat::AnimatedGif;
    int colorReduction = 0;       // item of kColorReductionItems
    bool dither = true;           // "Dither Color"
    std::string delayText = "0.1";  // seconds, as typed; rewritten by a GIF run
    int cycle = 0;                // item of kCycleItems
    int loopSetting = 0;          // set from the Cycle list, reset by each grab
    int lossy = 0;                // lossy LZW strength of the animated GIF, 0 (off) to 200
    uint64_t maxSizeBytes = 0;    // the animated GIF is fitted under this size; 0: no limit
    StillOptions still;
    PlayOrder play;               // reverse, bounce and the pause at the end of the animation
    int webpQuality = 75;         // lossy animated WebP, 0 to 100
    bool webpLossless = false;
};

}  // namespace fw
