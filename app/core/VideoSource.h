// The main window's side of decoding, free of widgets: showing the next frame,
// seeking with the frame at the target shown, and reading a frame into a
// thumbnail for the grab. It works on the program's one decoder and ClipState.
#pragma once

#include "app/core/ClipState.h"
#include "platform/bitmap/FrameBitmap.h"
#include "platform/decoder/FfmpegDecoder.h"

#include <functional>
#include <string>

namespace fw {

struct FrameRecord;

// Draws a decoded frame in the preview (fitted, with the chosen effect); the
// window supplies it.
using FrameSink = std::function<void(const FrameBitmap&)>;

class VideoSource {
public:
    VideoSource(FfmpegDecoder& decoder, ClipState& clip) : decoder_(decoder), clip_(clip) {}

    FfmpegDecoder& decoder() { return decoder_; }
    ClipState& clip() { return clip_; }
    // The working picture each frame decoded for display is copied into.
    const FrameBitmap& frameBitmap() const { return frameBitmap_; }
    void setFrameSink(FrameSink sink) { sink_ = std::move(sink); }

    // FramePtsUs, or decodeClockUs when that reads exactly 0.
    int64_t currentPositionUs() const;

    // Decodes the next frame and draws it; false when none could be decoded.
    bool showNextFrame();
    // Draws the last decoded frame again (after the effect changed).
    void showLastPicture();
    // Puts the decoder back on the frame the preview shows, after the grab or
    // a generation moved it on, so a capture saves that frame and playback
    // goes on from it. False when that frame cannot be decoded again.
    bool returnToShownFrame();
    // What keeps the decoder from holding a picture, for a message: its last
    // error, or the end of the video.
    std::string noPictureReason() const;

    // Seeks and shows the frame after the first one whose time reaches
    // `targetUs`; false when the user aborted (ClipState::seekAbort) during
    // the catch-up, with nothing shown.
    bool seekTo(int64_t targetUs);

    // Decodes the next frame and stretches it onto the record's thumbnail
    // (which the caller made, kThumbnailWidth wide and black): 95 x (height
    // - 2) pixels at (1, 1). False when no frame could be decoded.
    bool readFrameThumb(FrameRecord& record);
    // Draws the last decoded frame onto the record's thumbnail in the same way.
    void drawThumb(FrameRecord& record);

private:
    FfmpegDecoder& decoder_;
    ClipState& clip_;
    FrameBitmap frameBitmap_;
    FrameBitmap scratch_;  // reused by drawThumb
    FrameSink sink_;
    // The time of the picture last drawn (kNoTimeUs before any), and the
    // decode clock then.
    bool shown_ = false;
    int64_t shownPtsUs_ = kNoTimeUs;
    int64_t shownClockUs_ = 0;
};

}  // namespace fw
