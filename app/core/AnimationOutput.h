// The animations written by FFmpeg beside the GIF (WebP, APNG, MP4, WebM):
// the frames of a run, each with the GIF's delay, its loop count and effects,
// in the GIF's play order (reverse, bounce) with its pause on the last frame.
#pragma once

#include "app/core/FrameSpool.h"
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

    // One processed frame for `path`: written at once (the file opened with
    // the first frame), or kept until save() when the play order is not plain.
    // After a failure the rest are passed over; failed() tells.
    void add(const std::string& path, const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host);
    bool empty() const { return frames_ == 0 && strip_.empty() && !failed(); }
    bool failed() const { return !failure_.empty(); }

    // Finishes the file; false with the reason, naming the file, in `why`.
    bool save(std::string& why);

private:
    void write(const FrameBitmap& picture, int delayCentiseconds);

    imaging::AnimationFormat format_;
    imaging::AnimationSettings settings_;
    PlayOrder order_;
    std::string path_;
    int delayCentiseconds_ = 0;  // the GIF's frame delay, as the last frame read it
    FrameSpool strip_;           // frames waiting for another play order
    std::unique_ptr<imaging::AnimationWriter> writer_;
    int frames_ = 0;
    std::string failure_;
};

}  // namespace fw
