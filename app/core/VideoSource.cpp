#include "app/core/VideoSource.h"

#include "app/core/FrameList.h"
#include "app/core/MessagePump.h"
#include "platform/bitmap/Stretch.h"

namespace fw {

int64_t VideoSource::currentPositionUs() const
{
    const int64_t pts = decoder_.FramePtsUs();
    return pts == 0 ? clip_.decodeClockUs : pts;
}

bool VideoSource::showNextFrame()
{
    if (!decoder_.DecodeNextFrame())
        return false;
    clip_.decodeClockUs += clip_.usPerFrame;
    showLastPicture();
    return true;
}

void VideoSource::showLastPicture()
{
    decoder_.SetOutputBitsPixel(32);
    // On failure the preview keeps what it had.
    if (decoder_.CopyPicture(frameBitmap_)) {
        shown_ = true;
        shownPtsUs_ = decoder_.FramePtsUs();
        shownClockUs_ = clip_.decodeClockUs;
    }
    if (sink_)
        sink_(frameBitmap_);
}

bool VideoSource::returnToShownFrame()
{
    if (!shown_)
        return false;
    const int64_t pts = shownPtsUs_, clock = shownClockUs_;
    // The decoder's seek hands out the frame at the time asked next; a frame
    // without a time is found by the clock it was shown at.
    if (!decoder_.Seek(0, pts != kNoTimeUs ? pts : clock) || !decoder_.DecodeNextFrame())
        return false;
    clip_.decodeClockUs = clock;
    showLastPicture();
    return pts == kNoTimeUs || decoder_.FramePtsUs() == pts;
}

std::string VideoSource::noPictureReason() const
{
    if (!decoder_.LastError().empty())
        return decoder_.LastError();
    if (decoder_.EndOfStream())
        return "the end of the video was reached.";
    return "no picture has been decoded.";
}

bool VideoSource::seekTo(int64_t targetUs)
{
    decoder_.Seek(0, targetUs);
    clip_.decodeClockUs = targetUs;
    int64_t pts = 0;
    // Find a frame with a time; the very first frame of a file (time 0 or
    // none) is passed and the one after it shown.
    bool timed = false;
    for (int attempt = 0; attempt < 10 && !timed; ++attempt) {
        if (!decoder_.DecodeNextFrame())
            continue;
        clip_.decodeClockUs += clip_.usPerFrame;
        pts = decoder_.FramePtsUs();
        if (pts <= 0) {
            showNextFrame();
            return true;
        }
        timed = true;
    }
    // Catch up to the target, letting Escape through between frames.
    while (pts < targetUs) {
        clip_.decodeClockUs += clip_.usPerFrame;
        if (!decoder_.DecodeNextFrame())
            break;
        pts = decoder_.FramePtsUs();
        waitPumping(1);
        if (clip_.seekAbort)
            return false;
    }
    showNextFrame();
    clip_.decodeClockUs += clip_.usPerFrame;
    return true;
}

bool VideoSource::readFrameThumb(FrameRecord& record)
{
    if (!decoder_.DecodeNextFrame())
        return false;
    drawThumb(record);
    return true;
}

void VideoSource::drawThumb(FrameRecord& record)
{
    decoder_.SetOutputBitsPixel(32);
    FrameBitmap& thumb = record.thumbnail;
    if (decoder_.CopyPicture(scratch_) && !scratch_.empty() && thumb.height() > 2) {
        cropPicture(scratch_, clip_.crop, clip_.videoWidth, clip_.videoHeight);
        thumb.draw(stretchBilinear(scratch_, kThumbnailPictureWidth, thumb.height() - 2), 1, 1);
    }
}

}  // namespace fw
