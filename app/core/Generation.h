// Output generation: decodes the chosen range again with the grab's sampling
// rule, walks the frame list in step, and writes every in-range frame (resized,
// with its effect) as an animated GIF, still images or TV walls.
#pragma once

#include "app/core/FrameFeed.h"
#include "app/core/GenerationHost.h"
#include "app/core/OutputChoices.h"
#include "app/core/OverwriteQuestion.h"

#include <string>
#include <vector>

namespace fw {

class FfmpegDecoder;
struct ClipState;
struct FrameList;

inline constexpr const char* kSelectFolderText = "          Please select output folder!";
inline constexpr const char* kPathDisabledText = "          Error! current path is disabled!";
inline constexpr const char* kFinishText =
    "                 Generation process finish!\r         Do you want to open destination folder?";

// What one run did, for callers that report it (the converter, tests).
struct GenerationSummary {
    bool started = false;              // the destination checks passed
    bool stopped = false;              // the user stopped the run
    int skipped = 0;                   // overwrite questions answered No or Cancel
    std::vector<std::string> written;  // files written, in order
    std::vector<std::string> failures; // a text per file that could not be written: its name and why
    std::string fitted;                // what fitting under a size limit chose ("Fitted under 2 MB: ...")
    std::string estimate;              // an estimate's result ("Estimated size: ...")
    std::string clipEnded;             // how much of the range a clip that ends early held
};

class OutputGenerator {
public:
    OutputGenerator(FfmpegDecoder& decoder, ClipState& clip, FrameList& frames, GenerationHost& host)
        : decoder_(decoder), clip_(clip), frames_(frames), host_(host)
    {
    }

    // Takes the frames from `feed` instead of decoding the range again.
    void setFrameFeed(FrameFeed& feed) { feed_ = &feed; }

    // The run. `choices.delayText` is rewritten as the animated GIF reads it.
    GenerationSummary generateOutput(OutputChoices& choices);
    // The animated GIF's size, predicted from trial encodes of a sample of
    // the frames the run would write, and under a size limit the settings
    // fitting would start from; nothing is asked, created or written.
    GenerationSummary estimateGif(OutputChoices& choices);
    // What Generate and close do while a run is busy: the loop stops at its next pass.
    void requestStop() { stopRequested_ = true; }

    bool generationBusy() const { return generationBusy_; }
    void setGenerationBusy(bool busy) { generationBusy_ = busy; }

    // The GIF image's progress, shown on the gauge while it is saved.
    void gifProgress(int stage, int percent);

private:
    FfmpegDecoder& decoder_;
    FrameFeed* feed_ = nullptr;  // null: the range is decoded again
    ClipState& clip_;
    FrameList& frames_;
    GenerationHost& host_;
    bool generationBusy_ = false;
    bool stopRequested_ = false;
    bool estimating_ = false;
};

}  // namespace fw
