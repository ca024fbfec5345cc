// The clip decoded and processed on a thread of its own, a few frames ahead
// of the run that writes them. It takes the frames the run's loop will ask
// for (the in-range records, in order, up to the run's total) and hands them
// over in order; the run itself then only assembles and writes.
#pragma once

#include "app/core/AheadQueue.h"
#include "app/core/ClipState.h"
#include "app/core/FrameFeed.h"

#include <exception>
#include <optional>
#include <vector>

namespace fw {

class DecodeAheadFeed : public FrameFeed {
public:
    // `inRange` the frame list's in-range marks as the run starts; `total`
    // the frames the run writes at most. The decoder is the feed's alone
    // until it is destroyed.
    DecodeAheadFeed(FfmpegDecoder& decoder, const ClipState& clip, std::vector<bool> inRange, int total);

    bool moveTo(int64_t record) override;
    void processed(int64_t record, FrameBitmap& out) override;
    int64_t clipEndUs() const override { return endUs_; }

private:
    // One record of the run: whether the clip had its frame, and the picture.
    struct Step {
        int64_t record = -1;
        bool found = false;
        int64_t clipEndUs = -1;  // where the clip ended, when it had no frame for the record
        FrameBitmap picture;
        std::exception_ptr error;  // processing the picture failed
    };
    bool produce(Step& step);

    ClipState clip_;  // the run's settings as it started
    RangeFeed range_;
    std::vector<bool> inRange_;
    int total_;
    int64_t record_ = 0;
    int produced_ = 0;
    bool finished_ = false;
    int64_t endUs_ = -1;
    Step current_;
    mutable std::optional<AheadQueue<Step>> steps_;  // last: its thread reads everything above
};

}  // namespace fw
