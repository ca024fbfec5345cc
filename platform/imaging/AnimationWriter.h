// Animations written by FFmpeg's encoders and muxers: animated WebP, APNG,
// MP4 (H.264) and WebM (VP9), each frame shown for its own duration.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <memory>
#include <string>

namespace fw::imaging {

enum class AnimationFormat { WebP, Apng, Mp4, WebM };

struct AnimationSettings {
    int webpQuality = 75;        // 0 to 100, lossy WebP only
    bool webpLossless = false;
    int plays = 0;               // WebP and APNG: times the animation plays, 0 for ever
};

// The FFmpeg encoder a format needs ("libwebp_anim", "apng", "libx264", "libvpx-vp9").
const char* animationEncoderName(AnimationFormat format);

// Empty when the FFmpeg found at run time can write the format, else why not
// ("FFmpeg has no libx264 encoder"). The libraries must be loaded.
std::string animationUnavailable(AnimationFormat format);

// One animation file, written as frames are added. The file appears under its
// name only when finish() succeeds; a writer destroyed before (a failure, a
// stop) leaves no partial file and the old file whole. Every error is thrown
// as a std::runtime_error naming `path`.
class AnimationWriter {
public:
    AnimationWriter(std::string path, AnimationFormat format, const AnimationSettings& settings);
    ~AnimationWriter();
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;

    // The first frame sets the size (made even for MP4 and WebM); later
    // frames of another size are scaled to it. Durations are milliseconds,
    // at least 1.
    void add(const FrameBitmap& picture, int durationMs);
    void finish();

private:
    struct Stream;
    void drain();  // hands the encoder's finished packets to the muxer

    std::string path_;
    AnimationFormat format_;
    AnimationSettings settings_;
    std::unique_ptr<Stream> stream_;
};

}  // namespace fw::imaging
