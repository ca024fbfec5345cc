#include "app/core/FrameFeed.h"

#include "app/core/ClipState.h"
#include "app/core/Crop.h"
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
    // Outputs are 24-bit: converted to that at once, not copied again at the source's size.
    decoder.SetOutputBitsPixel(24);
    decoder.CopyPicture(out);
    cropPicture(out, clip.crop, clip.videoWidth, clip.videoHeight);
    resizeToOutput(out, clip);
    applyEffect(out, clip.effectName, EffectVariant::Output);
}

RangeFeed::RangeFeed(FfmpegDecoder& decoder, const ClipState& clip)
    : decoder_(decoder), clip_(clip), rule_(SamplingRule::forClip(clip))
{
}

RangeFeed::~RangeFeed()
{
    if (times_)
        decoder_.SetPictureNeed({});
}

bool RangeFeed::moveTo(int64_t record)
{
    record_ = record;
    if (!times_) {
        // Records are asked in increasing order: a picture no record from
        // the one asked on takes is of no use.
        decoder_.SetPictureNeed(
            [this](int64_t beforeUs, int64_t atUs) { return rule_.dueBetween(beforeUs, atUs, record_); });
        // The decoder lands on the first frame about the due time, never after it.
        const int64_t dueUs = rule_.dueUs(record);
        decoder_.Seek(0, dueUs);
        times_.emplace(clip_.samplingRate(), dueUs);
    }
    // The frame already read serves this record too where images are due
    // more often than the clip has frames.
    while (!current_ || !rule_.takes(currentUs_, record)) {
        current_ = decoder_.DecodeNextFrame();
        if (!current_) {
            // Nothing decoded after the seek: the clip ended before its target.
            endUs_ = currentUs_ < 0 ? rule_.dueUs(record) : currentUs_ + std::llround(1e6 / clip_.samplingRate());
            return false;
        }
        currentUs_ = times_->next(decoder_.FramePtsUs());
    }
    return true;
}

void RangeFeed::processed(int64_t, FrameBitmap& out) { processDecodedFrame(decoder_, clip_, out); }

void ProcessedFrames::keep(int64_t record, FfmpegDecoder& decoder, const ClipState& clip)
{
    if (!usable_ || record < first_ || record > last_)
        return;
    FrameBitmap picture;
    processDecodedFrame(decoder, clip, picture);
    used_ += picture.byteSize();
    // Every picture has the first one's size: when the range's would pass the
    // budget, give up at once rather than hold the budget and drop it later.
    const bool rangeFits = double(picture.byteSize()) * double(last_ - first_ + 1) <= double(budget_);
    if (!rangeFits || used_ > budget_ || record != first_ + int64_t(pictures_.size())) {
        usable_ = false;
        pictures_.clear();
        return;
    }
    pictures_.push_back(std::move(picture));
}

bool ProcessedFrames::moveTo(int64_t record)
{
    return usable_ && record >= first_ && record - first_ < int64_t(pictures_.size());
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
