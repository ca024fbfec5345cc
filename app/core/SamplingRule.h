// Which decoded frames of a range become images. The grab and output
// generation both decode from the same seek target and must take exactly the
// same frames, so this is the one place the rule lives.
//
// Use:
//     SamplingRule rule = SamplingRule::forClip(clip);
//     decoder.Seek(0, rule.seekTargetUs());
//     for each frame decoded from there, in order:
//         if (rule.takeNext()) ... the frame is taken ... else ... skipped ...
//
// The k-th taken frame is decoded frame ceil((k - 1) x step), counted from 0
// at the seek target: the first decoded frame is always taken.
#pragma once

#include <cstdint>

namespace fw {

struct ClipState;

class SamplingRule {
public:
    // framesPerSecond / imagesPerSecond frames per image (at least 1; an
    // imagesPerSecond below 0.1, the control's minimum, counts as 0.1);
    // reading starts up to five seconds before rangeStartUs. rangeFrames is
    // the number of source frames in the range; the range ends at rangeEndUs
    // (by default rangeFrames frames after its start).
    SamplingRule(double framesPerSecond, double imagesPerSecond, int64_t rangeStartUs, int64_t rangeFrames,
                 int64_t rangeEndUs = -1);

    // The rule for the clip's range at the stream's true frame rate (the
    // clip's samplingRate: 29.97 stays 29.97, 60 stays 60); source frames in
    // the range are round(rate x rangeSeconds).
    static SamplingRule forClip(const ClipState& clip);
    // round(samplingRate x (rangeEndUs / 10^6 - rangeStartUs / 10^6))
    static int64_t sourceFramesInRange(const ClipState& clip);

    float step() const { return step_; }
    // rangeStartUs - 5 s, not below 0.
    int64_t seekTargetUs() const { return seekTargetUs_; }
    // 5, or round(rangeStartUs / 10^6) when the range starts within 5 s.
    int32_t prerollSeconds() const { return prerollSeconds_; }
    // Decoded frames before the range: round(framesPerSecond x pre-roll seconds).
    int64_t prerollFrames() const;
    // Decoded frames after which no frame is taken: range + pre-roll + 150.
    int64_t frameLimit() const { return rangeFrames_ + prerollFrames() + 150; }

    // Called once per decoded frame, in decode order: true when that frame
    // is taken. Skipped or taken, the frame counts.
    bool takeNext();

    // The in-range records are the ones due from the range's start to its
    // end, both included: no image from before the start, none due after
    // the end, whatever the rounding of the start or of the step.
    // Index of the first in-range record among the taken ones.
    int64_t rangeFirstIndex() const;
    // Index of the last in-range record, given the records the loop kept
    // (`count`); never beyond the last record. A range too short to hold an
    // image gets the first one due after its start; below rangeFirstIndex
    // when there is none.
    int64_t rangeLastIndex(int64_t count) const;

private:
    double framesPerSecond_;
    int64_t rangeFrames_;
    int64_t seekTargetUs_;
    int32_t prerollSeconds_;
    float step_;       // single precision, as the frame positions were always computed
    float threshold_;  // step + frames examined so far
    int32_t k_ = 1;    // 1 + frames taken so far
    double startFrame_;  // the range's start and end, in frames after the seek target
    double endFrame_;
};

}  // namespace fw
