// Where a generation run takes its frames from. The program decodes the range
// again; the converter, which has just grabbed the same frames, can keep them
// processed from the grab and spare the second decoding. Both give the same
// pictures: the same decoded frame through the same processing.
#pragma once

#include "app/core/SamplingRule.h"
#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <climits>
#include <optional>
#include <vector>

namespace fw {

class FfmpegDecoder;
struct ClipState;

// The decoder's last picture at the output size with the clip's effect.
void processDecodedFrame(FfmpegDecoder& decoder, const ClipState& clip, FrameBitmap& out);

class FrameFeed {
public:
    virtual ~FrameFeed() = default;
    // Moves to the frame of frame list record `record`, records asked in
    // increasing order; false when the clip has no frame for it.
    virtual bool moveTo(int64_t record) = 0;
    // The current frame, which is record `record`, processed.
    virtual void processed(int64_t record, FrameBitmap& out) = 0;
    // Where the clip's last frame ends, once moveTo() found no frame because
    // the clip ended; -1 otherwise.
    virtual int64_t clipEndUs() const { return -1; }
};

// Decodes the clip by the sampling rule, but only from the first record a
// run writes: reading seeks to that record's due time and goes on from there,
// passing over undecoded what pictures it can that no record takes.
class RangeFeed : public FrameFeed {
public:
    RangeFeed(FfmpegDecoder& decoder, const ClipState& clip);
    ~RangeFeed() override;
    RangeFeed(const RangeFeed&) = delete;
    RangeFeed& operator=(const RangeFeed&) = delete;
    bool moveTo(int64_t record) override;
    void processed(int64_t record, FrameBitmap& out) override;
    int64_t clipEndUs() const override { return endUs_; }

private:
    FfmpegDecoder& decoder_;
    const ClipState& clip_;
    SamplingRule rule_;
    std::optional<FrameTimes> times_;  // set once reading has started
    int64_t currentUs_ = -1;
    int64_t endUs_ = -1;
    int64_t record_ = 0;  // the record asked for last
    bool current_ = false;  // a frame is decoded
};

// Processed pictures kept during the grab, from the first record that can be
// in range to the last (the tail reserve serves only the strip). Keeping
// stops (and the feed is no longer usable) at the first picture when the
// range's pictures would pass the memory budget, or once they do.
class ProcessedFrames : public FrameFeed {
public:
    ProcessedFrames(const SamplingRule& rule, size_t budgetBytes)
        : first_(rule.rangeFirstIndex()), last_(rule.rangeLastIndex(INT64_MAX)), budget_(budgetBytes)
    {
    }

    // Keeps the decoder's current picture as record `record`, processed.
    void keep(int64_t record, FfmpegDecoder& decoder, const ClipState& clip);
    // True when every kept record from the first on is here.
    bool usable() const { return usable_; }

    bool moveTo(int64_t record) override;
    // Hands record `record`'s picture over: each record can be read once.
    void processed(int64_t record, FrameBitmap& out) override;

private:
    int64_t first_, last_;
    size_t budget_, used_ = 0;
    bool usable_ = true;
    std::vector<FrameBitmap> pictures_;
};

}  // namespace fw
