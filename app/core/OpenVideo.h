// Opening a video as logic: load the FFmpeg libraries if needed, open and
// probe the file, derive the clip facts, show the first frame, and produce the
// texts the main window's labels and time edits show. The window only shows
// what this returns.
#pragma once

#include "app/core/TimeText.h"

#include <cstdint>
#include <string>

namespace fw {

class VideoSource;

inline constexpr const char* kLaunchErrorText = "Launch error, please reinstall.";
// Seven leading spaces centre it in the program's message box.
inline constexpr const char* kUnrecognizedVideoText = "       Can not be recognize the video format!";
// A name given that is no file at all (a mistyped command line) is told as such.
inline constexpr const char* kMissingFileText = "       The video file does not exist!";

enum class OpenOutcome {
    Opened,
    LaunchError,  // the libraries did not load: a plain message box, nothing changed
    Refused,      // the decoder refused the file: the record is as it was
    Failed,       // the facts were unusable: fields written so far keep their values
};

// What the labels after "Duration:", "Total frames:", "Size:", "Aspect:",
// "Frame Rate:", "Work Area:" and the image estimate show, and the six edits.
struct ClipLabels {
    std::string duration, frames, size, aspect, fps, work, total;
    TimeFields start, end;
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Refused;
    std::string message;       // the program's message; empty when opened
    std::string decoderError;  // the decoder's LastError on failure
    ClipLabels labels;         // filled when opened
    std::string proportionCaption;  // the proportion box's new caption when opened
    std::string sizeNote;           // set when the picture is larger than the largest output size

    bool opened() const { return outcome == OpenOutcome::Opened; }
};

// Opens `path` on the source's decoder (loading the libraries from
// clip.appDir + "LibAV" first if they are not loaded) and fills the clip's
// facts, range, size and position. sourcePath becomes `path`, and empty
// again when the file is refused or fails. A picture whose decoding would
// need more than `memoryRoom` bytes fails before any frame is decoded.
OpenResult openVideo(VideoSource& source, const std::string& path, uint64_t memoryRoom);
OpenResult openVideo(VideoSource& source, const std::string& path);

// Bytes a run takes for a picture of this size: the decoder's frame, its
// converted copy, the resized output, the kept picture and the file's buffer.
uint64_t pictureMemoryBytes(int32_t width, int32_t height);

}  // namespace fw
