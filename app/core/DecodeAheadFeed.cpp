#include "app/core/DecodeAheadFeed.h"

#include <algorithm>
#include <stdexcept>

namespace fw {

namespace {
// Pictures waiting at most: enough to ride over a slow frame, few enough to
// hold little memory; fewer when each is large (an 8K output is 100 MB).
constexpr size_t kStepsAhead = 12;
constexpr size_t kMinStepsAhead = 2;
constexpr size_t kBytesAhead = size_t(192) << 20;

size_t stepsAhead(const ClipState& clip)
{
    const bool sized = clip.outputWidth > 0 && clip.outputHeight > 0;
    const size_t pictureBytes = sized ? size_t(clip.outputWidth) * size_t(clip.outputHeight) * 3
                                      : size_t(std::max(clip.videoWidth, 1)) * size_t(std::max(clip.videoHeight, 1)) * 3;
    return std::clamp(kBytesAhead / std::max<size_t>(pictureBytes, 1), kMinStepsAhead, kStepsAhead);
}
}  // namespace

DecodeAheadFeed::DecodeAheadFeed(FfmpegDecoder& decoder, const ClipState& clip, const SamplingRule& rule,
                                 std::vector<bool> inRange, int total, int64_t firstFrame)
    : clip_(clip), range_(decoder, clip_, firstFrame), rule_(rule), inRange_(std::move(inRange)), total_(total)
{
    range_.seek(rule_.seekTargetUs());
    steps_.emplace(stepsAhead(clip_), [this](Step& step) { return produce(step); });
}

// The run's loop, move for move, on the feed's thread.
bool DecodeAheadFeed::produce(Step& step)
{
    if (finished_)
        return false;
    step.endBefore = range_.endOfStream();
    if (step.endBefore) {
        finished_ = true;
        return true;
    }
    const bool take = rule_.takeNext();
    step.decoded = range_.decodeNext();
    if (!take)
        return true;
    if (!step.decoded || record_ >= int64_t(inRange_.size())) {
        finished_ = true;
        return true;
    }
    if (inRange_[size_t(record_)]) {
        step.hasPicture = true;
        try {
            range_.processed(record_, step.picture);
        } catch (...) {
            step.error = std::current_exception();
        }
        finished_ = ++produced_ >= total_;
    }
    ++record_;
    return true;
}

bool DecodeAheadFeed::endOfStream() const
{
    const Step* next = steps_->front();
    return !next || next->endBefore;
}

bool DecodeAheadFeed::decodeNext()
{
    if (!steps_->next(current_))
        return false;
    return current_.decoded;
}

void DecodeAheadFeed::processed(int64_t, FrameBitmap& out)
{
    if (current_.error)
        std::rethrow_exception(current_.error);
    if (!current_.hasPicture)
        throw std::logic_error("frame not decoded ahead");
    out = std::move(current_.picture);
    current_.hasPicture = false;
}

}  // namespace fw
