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

DecodeAheadFeed::DecodeAheadFeed(FfmpegDecoder& decoder, const ClipState& clip, std::vector<bool> inRange, int total)
    : clip_(clip), range_(decoder, clip_), inRange_(std::move(inRange)), total_(total)
{
    steps_.emplace(stepsAhead(clip_), [this](Step& step) { return produce(step); });
}

// The next record the run writes, on the feed's thread.
bool DecodeAheadFeed::produce(Step& step)
{
    while (!finished_ && record_ < int64_t(inRange_.size()) && !inRange_[size_t(record_)])
        ++record_;
    if (finished_ || record_ >= int64_t(inRange_.size()))
        return false;
    step.record = record_;
    step.found = range_.moveTo(record_);
    step.clipEndUs = range_.clipEndUs();
    if (step.found) {
        try {
            range_.processed(record_, step.picture);
        } catch (...) {
            step.error = std::current_exception();
        }
    }
    finished_ = !step.found || ++produced_ >= total_;
    ++record_;
    return true;
}

bool DecodeAheadFeed::moveTo(int64_t record)
{
    // The run asks for the records produced, in the same order.
    if (!steps_->next(current_) || current_.record != record)
        return false;
    endUs_ = current_.clipEndUs;
    return current_.found;
}

void DecodeAheadFeed::processed(int64_t, FrameBitmap& out)
{
    if (current_.error)
        std::rethrow_exception(current_.error);
    if (!current_.found || current_.picture.empty())
        throw std::logic_error("frame not decoded ahead");
    out = std::move(current_.picture);
    current_.picture = FrameBitmap();
}

}  // namespace fw
