// Where a generation run takes its frames from. The program decodes the range
// again; the converter, which has just grabbed the same frames, can keep them
// processed from the grab and spare the second decoding. Both give the same
// pictures: the same decoded frame through the same processing.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <vector>

namespace fw {

class FfmpegDecoder;
struct ClipState;

// The decoder's last picture at the output size with the clip's effect.
void processDecodedFrame(FfmpegDecoder& decoder, const ClipState& clip, FrameBitmap& out);

class FrameFeed {
public:
    virtual ~FrameFeed() = default;
    virtual void seek(int64_t timeUs) = 0;
    virtual bool endOfStream() const = 0;
    // Moves to the next frame of the clip; false when there is none.
    virtual bool decodeNext() = 0;
    // The current frame, which is frame list record `record`, processed.
    virtual void processed(int64_t record, FrameBitmap& out) = 0;
};

// Decodes the clip, but only from the first frame a run writes: the frames
// before it are counted, not decoded, and reading jumps to that frame by its
// time. The jump needs evenly spaced frames; when they are not, it reads on
// from the seek target as the grab did.
class RangeFeed : public FrameFeed {
public:
    // `firstFrame`: the first written frame, counted from the seek target.
    RangeFeed(FfmpegDecoder& decoder, const ClipState& clip, int64_t firstFrame = 0)
        : decoder_(decoder), clip_(clip), first_(firstFrame)
    {
    }
    void startAt(int64_t firstFrame) { first_ = firstFrame; }
    void seek(int64_t timeUs) override;
    bool endOfStream() const override;
    bool decodeNext() override;
    void processed(int64_t record, FrameBitmap& out) override;

private:
    bool jumpToFirst();

    FfmpegDecoder& decoder_;
    const ClipState& clip_;
    int64_t first_;
    int64_t seekTargetUs_ = 0;
    int64_t read_ = 0;  // frames the run has moved past
};

// Processed pictures kept during the grab, from the first record that can be
// in range on. Keeping stops (and the feed is no longer usable) once the
// pictures would pass the memory budget.
class ProcessedFrames : public FrameFeed {
public:
    ProcessedFrames(int64_t firstRecord, size_t budgetBytes) : first_(firstRecord), budget_(budgetBytes) {}

    // Keeps the decoder's current picture as record `record`, processed.
    void keep(int64_t record, FfmpegDecoder& decoder, const ClipState& clip);
    // True when every kept record from the first on is here.
    bool usable() const { return usable_; }

    void seek(int64_t) override {}
    bool endOfStream() const override { return false; }
    bool decodeNext() override { return true; }
    // Hands record `record`'s picture over: each record can be read once.
    void processed(int64_t record, FrameBitmap& out) override;

private:
    int64_t first_;
    size_t budget_, used_ = 0;
    bool usable_ = true;
    std::vector<FrameBitmap> pictures_;
};

}  // namespace fw
