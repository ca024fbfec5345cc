// Which decoded frames of a range become images. The grab, output generation
// and the converter's plan all take their frames by this one rule.
//
// Images are due at the range's start + k / images per second; image k is the
// first frame shown at or after its due time, by the frames' own timestamps,
// whatever the container, the frame rate (constant or not) and wherever the
// range starts. The grab's pre-roll and tail records are due on the same grid
// before and after the range. Record i of the frame list is the image due at
// dueUs(i).
//
// Use:
//     SamplingRule rule = SamplingRule::forClip(clip);
//     decoder.Seek(0, rule.seekTargetUs());
//     FrameTimes times(rule);
//     for each frame decoded from there, in order, at t = times.next(decoder.FramePtsUs()):
//         while (record <= rule.lastRecord() && rule.takes(t, record)) ... frame is record's image, ++record ...
#pragma once

#include <cstdint>

namespace fw {

struct ClipState;

class SamplingRule {
public:
    // A step between images below one frame of `framesPerSecond` counts as one
    // frame (every frame once at a constant rate); an imagesPerSecond below
    // 0.1, the control's minimum, counts as 0.1. Records start up to five
    // seconds before rangeStartUs and go on for 150 frames' time past rangeEndUs.
    // Frames' timestamps are taken to be rounded to `timestampStepUs`.
    // At a `speed` other than 1 the step, one frame at least, is that many
    // times as long in the video (0.5: every frame twice, slow motion); the
    // output keeps its images per second.
    SamplingRule(double framesPerSecond, double imagesPerSecond, int64_t rangeStartUs, int64_t rangeEndUs,
                 double timestampStepUs = 0, double speed = 1);

    // The rule for the clip's range at the stream's true frame rate.
    static SamplingRule forClip(const ClipState& clip);
    // round(samplingRate x (rangeEndUs / 10^6 - rangeStartUs / 10^6))
    static int64_t sourceFramesInRange(const ClipState& clip);

    // Microseconds between two images.
    double intervalUs() const { return intervalUs_; }
    // rangeStartUs - 5 s, not below 0.
    int64_t seekTargetUs() const { return seekTargetUs_; }
    // When record `record` is due (record rangeFirstIndex() at the range's start).
    int64_t dueUs(int64_t record) const;
    // True when a frame shown at `frameUs` is at or after record's due time.
    // Timestamps are rounded to their stream's step (Matroska's to the
    // millisecond) and then to microseconds, so a frame up to half a step
    // before is the one meant.
    bool takes(int64_t frameUs, int64_t record) const { return frameUs >= dueUs(record) - toleranceUs_; }
    // True when a frame shown at `frameUs` can be the image of a record from
    // `fromRecord` on although a frame shown at `beforeUs` comes before it:
    // some such record falls due after the one before and by this one.
    bool dueBetween(int64_t beforeUs, int64_t frameUs, int64_t fromRecord) const;

    // The record due at the range's start: the number of pre-roll records.
    int64_t rangeFirstIndex() const { return firstIndex_; }
    // The last record due at or before the range's end, given the records
    // the grab kept (`count`); never beyond the last record kept.
    int64_t rangeLastIndex(int64_t count) const;
    // The last record the grab takes, at the end of the tail reserve.
    int64_t lastRecord() const { return lastRecord_; }
    // Frames the grab expects to decode from the seek target to the last
    // record's, both included: its progress maximum.
    int64_t frameLimit() const;

private:
    double framesPerSecond_;
    double intervalUs_;
    int64_t rangeStartUs_;
    int64_t seekTargetUs_;
    int64_t firstIndex_;
    int64_t rangeLastIndex_;
    int64_t lastRecord_;
    int64_t toleranceUs_;
};

// The times the rule goes by for the frames decoded in a row after a seek:
// each frame's own timestamp, or one frame after the last when it has none.
class FrameTimes {
public:
    FrameTimes(double framesPerSecond, int64_t fromUs) : frameUs_(1e6 / framesPerSecond), lastUs_(fromUs) {}
    int64_t next(int64_t ptsUs);

private:
    double frameUs_;
    int64_t lastUs_;
    bool first_ = true;
};

}  // namespace fw
