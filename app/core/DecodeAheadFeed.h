// The clip decoded and processed on a thread of its own, a few frames ahead
// of the run that writes them. It takes the frames the run's loop will ask
// for by walking the same sampling rule over the same frame list, and hands
// them over in order; the run itself then only assembles and writes.
#pragma once

#include "app/core/AheadQueue.h"
#include "app/core/ClipState.h"
#include "app/core/FrameFeed.h"
#include "app/core/SamplingRule.h"

#include <exception>
#include <optional>
#include <vector>

namespace fw {

class DecodeAheadFeed : public FrameFeed {
public:
    // `rule` as the run starts with it; `inRange` the frame list's in-range
    // marks; `total` the frames the run writes at most. The decoder is the
    // feed's alone until it is destroyed.
    DecodeAheadFeed(FfmpegDecoder& decoder, const ClipState& clip, const SamplingRule& rule, std::vector<bool> inRange,
                    int total, int64_t firstFrame);

    void seek(int64_t) override {}
    bool endOfStream() const override;
    bool decodeNext() override;
    void processed(int64_t record, FrameBitmap& out) override;

private:
    // One move of the run's loop: what the decoder said, and the picture of a written frame.
    struct Step {
        bool endBefore = false;
        bool decoded = false;
        bool hasPicture = false;
        FrameBitmap picture;
        std::exception_ptr error;  // processing the picture failed
    };
    bool produce(Step& step);

    ClipState clip_;  // the run's settings as it started
    RangeFeed range_;
    SamplingRule rule_;
    std::vector<bool> inRange_;
    int total_;
    int64_t record_ = 0;
    int produced_ = 0;
    bool finished_ = false;
    Step current_;
    mutable std::optional<AheadQueue<Step>> steps_;  // last: its thread reads everything above
};

}  // namespace fw
