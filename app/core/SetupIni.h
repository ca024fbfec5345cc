// The output settings in "Setup.ini" (section [Setup]).
// The file sits beside the program; when the program's folder cannot be
// written (an installation into a system folder run by an ordinary user) a
// copy in the user's configuration folder takes over, and is preferred from
// then on. A package's program folder is the system's, so there only the
// user's copy is used, even for root. Writes replace the file in one step, so
// a crash or a full disk never leaves half of one; a missing, empty or
// unreadable file gives the defaults.
#pragma once

#include "app/core/Crop.h"
#include "app/core/PlayOrder.h"

#include <string>

namespace fw {

struct OutputSettings {
    std::string outputDir;           // "OutputDir": the folder field
    std::string outputOption = "0";  // "OutputOption": "0" Original Image Folder, else To Folder
    int outputFormat = 0;            // "OutputFormat": item of the format list, 0 to 12
    double speed = 1;                // "Speed": 0.25 to 4
    PlayOrder play;                  // "Reverse", "Bounce" (0 or 1), "EndPause" (seconds)
    CropRect crop;                   // "Crop": "WxH+X+Y", empty for none
    int webpQuality = 75;            // "WebPQuality": the animated WebP's, 0 to 100
    bool webpLossless = false;       // "WebPLossless": "1" for a lossless animated WebP
    std::string fitUnder;            // "FitUnder": the animated GIF's size limit as typed; empty: none
    int lossy = 0;                   // "Lossy": the animated GIF's lossy strength, 0 to 200

    bool toFolder() const { return outputOption != "0"; }
};

struct SetupIniPlaces {
    std::string programCopy;  // beside the program; empty when the program's folder is not ours to write
    std::string userCopy;     // in the user's configuration folder; empty when there is none
};

// appDir ends in a separator (empty: no copy beside the program);
// userConfigFolder is the program's own folder inside the user's configuration
// folder (empty when unknown).
SetupIniPlaces setupIniPlaces(const std::string& appDir, const std::string& userConfigFolder);

OutputSettings readOutputSettings(const SetupIniPlaces& places);

// Stores the keys, keeping every other line of the file. Returns the
// file written, or an empty string when neither place could be written.
std::string writeOutputSettings(const SetupIniPlaces& places, const OutputSettings& settings);

}  // namespace fw
