// The animations written by FFmpeg beside the GIF (WebP, APNG, MP4, WebM):
// the frames of a run, each with the GIF's delay, its loop count and effects.
#pragma once

#include "app/core/GenerationHost.h"
#include "app/core/OutputChoices.h"
#include "platform/imaging/AnimationWriter.h"

#include <memory>
#include <optional>
#include <string>

namespace fw {

// The FFmpeg format an output format is written as; none for the GIF and the stills.
std::optional<imaging::AnimationFormat> animationFormatOf(OutputFormat format);

// Empty when the format can be written with the FFmpeg found at run time,
// else why not ("FFmpeg has no libx264 encoder"). Empty, too, when FFmpeg is not
// loaded yet: nothing can be said then.
std::string formatUnavailable(OutputFormat format);

class AnimationOutput {
public:
    AnimationOutput(imaging::AnimationFormat format, const OutputChoices& choices);
    ~AnimationOutput();

    // One processed frame, written to `path` (opened with the first frame).
    // After a failure the rest are passed over; failed() tells.
    void add(const std::string& path, const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host);
    bool empty() const { return frames_ == 0 && !failed(); }
    bool failed() const { return !failure_.empty(); }

    // Finishes the file; false with the reason, naming the file, in `why`.
    bool save(std::string& why);

private:
    imaging::AnimationFormat format_;
    imaging::AnimationSettings settings_;
    std::unique_ptr<imaging::AnimationWriter> writer_;
    int frames_ = 0;
    std::string failure_;
};

}  // namespace fw
