#include "app/core/FrameFeed.h"

#include "app/core/ClipState.h"
#include "app/core/Effects.h"
#include "app/core/OutputResize.h"
#include "platform/decoder/FFDecoder.h"

#include <stdexcept>

namespace fw {

void processDecodedFrame(TFFDecoder& decoder, const ClipState& clip, FrameBitmap& out)
{
    decoder.CopyPicture(out);
    resizeToOutput(out, clip);
    applyEffect(out, clip.effectName, EffectVariant::Output);
}

void DecoderFeed::seek(int64_t timeUs) { decoder_.Seek(0, timeUs); }
bool DecoderFeed::endOfStream() const { return decoder_.EndOfStream(); }
bool DecoderFeed::decodeNext() { return decoder_.DecodeNextFrame(); }
void DecoderFeed::processed(int64_t, FrameBitmap& out) { processDecodedFrame(decoder_, clip_, out); }

void ProcessedFrames::keep(int64_t record, TFFDecoder& decoder, const ClipState& clip)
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
