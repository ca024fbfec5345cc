// The converter's command line: every choice a user makes in the main and
// output windows, with the windows' defaults.
#pragma once

#include "TerminalHost.h"
#include "app/core/ClipState.h"
#include "app/core/OutputChoices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw::cli {

struct ConvertRequest {
    std::vector<std::string> inputs;  // converted in turn
    std::optional<int64_t> startUs, endUs;  // the whole clip when absent
    double imagesPerSecond = 1;
    double speed = 1;
    std::optional<CropRect> crop;  // checked against the video once it is open
    std::optional<int> width, height;      // the video's size when absent
    bool constrainProportion = true;
    ResizeFilter filter = ResizeFilter::Sharpen;
    std::string effectName = "None";
    WallLayout layout = WallLayout::General;
    int rows = 5, cols = 5, space = 8;
    OutputChoices output;  // -o sets output.fileName, or the folder when it names one
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    bool dryRun = false;
    bool quiet = false;
    bool help = false;
};

// Parses the arguments after "convert"; on a mistake returns none and sets error.
std::optional<ConvertRequest> parseConvertArguments(const std::vector<std::string>& args, std::string& error);

// "hh:mm:ss", "hh:mm:ss.zzz" (also with ":" before the milliseconds) or plain seconds.
std::optional<int64_t> parseTimeUs(const std::string& text);

extern const char* const kConvertHelp;

}  // namespace fw::cli
