#include "app/core/FrameFeed.h"

#include "app/core/ClipState.h"
#include "app/core/Effects.h"
#include "app/core/OutputResize.h"
#include "platform/decoder/FfmpegDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace fw {

void processDecodedFrame(FfmpegDecoder& decoder, const ClipState& clip, FrameBitmap& out)
{
    decoder.CopyPicture(out);
    resizeToOutput(out, clip);
    applyEffect(out, clip.effectName, EffectVariant::Output);
}

void RangeFeed::seek(int64_t timeUs)
{
    seekTargetUs_ = timeUs;
    read_ = 0;
}

bool RangeFeed::endOfStream() const { return read_ > first_ && decoder_.EndOfStream(); }

bool RangeFeed::decodeNext()
{
    const int64_t frame = read_++;
    if (frame < first_)
        return true;
    if (frame == first_)
        return jumpToFirst();
    return decoder_.DecodeNextFrame();
}

void RangeFeed::processed(int64_t, FrameBitmap& out) { processDecodedFrame(decoder_, clip_, out); }

bool RangeFeed::jumpToFirst()
{
    // The first two frames from the seek target tell where the first written one lies.
    if (!decoder_.Seek(0, seekTargetUs_) || !decoder_.DecodeNextFrame())
        return false;
    const int64_t start = decoder_.FramePtsUs();
    if (first_ == 0)
        return true;
    if (!decoder_.DecodeNextFrame())
        return false;
    const int64_t next = decoder_.FramePtsUs();
    if (first_ == 1)
        return true;
    // Only a jump between frames spaced as the clip's rate says can land on the frame the grab counted.
    const double nominal = 1e6 / clip_.samplingRate();
    if (start != kNoTimeUs && next != kNoTimeUs && std::abs(double(next - start) - nominal) < 0.05 * nominal) {
        const int64_t spacing = next - start;
        const int64_t expected = start + first_ * spacing;
        if (decoder_.Seek(0, expected) && decoder_.DecodeNextFrame() &&
            std::llabs(decoder_.FramePtsUs() - expected) < spacing / 2)
            return true;
    }
    // Unevenly spaced frames: count them from the start.
    if (!decoder_.Seek(0, seekTargetUs_))
        return false;
    for (int64_t frame = 0; frame <= first_; ++frame)
        if (!decoder_.DecodeNextFrame())
            return false;
    return true;
}

void ProcessedFrames::keep(int64_t record, FfmpegDecoder& decoder, const ClipState& clip)
{
    if (!usable_ || record < first_)
        return;
    FrameBitmap picture;
    processDecodedFrame(decoder, clip, picture);
    used_ += picture.byteSize();
    if (used_ > budget_ || record != first_ + int64_t(pictures_.size())) {
        usable_ = false;
        pictures_.clear();
        return;
    }
    pictures_.push_back(std::move(picture));
}

void ProcessedFrames::processed(int64_t record, FrameBitmap& out)
{
    if (!usable_ || record < first_ || record - first_ >= int64_t(pictures_.size()) ||
        pictures_[size_t(record - first_)].empty())
        throw std::out_of_range("frame not kept");
    // A run reads each record once: hand the picture over rather than hold it twice.
    out = std::move(pictures_[size_t(record - first_)]);
    pictures_[size_t(record - first_)] = FrameBitmap();
}

}  // namespace fw
