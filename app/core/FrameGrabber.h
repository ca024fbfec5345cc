// The grab: decodes the clip's range (with up to five seconds before it and a
// reserve after it) into FrameList thumbnails by the sampling rule, and marks
// which records are in the range. The grabbing window runs it and shows the
// progress; its Cancel button sets FrameList::grabCancelled.
#pragma once

#include <cstdint>
#include <functional>

namespace fw {

class SamplingRule;
class VideoSource;
struct ClipState;
struct FrameList;

// Called after every decoded frame with the progress position and maximum;
// pending window messages are processed right after it.
using GrabProgress = std::function<void(int32_t position, int32_t maximum)>;

// Called after a frame was taken as record `index`, while the decoder still
// holds its picture.
using GrabTaken = std::function<void(int64_t index)>;

// Runs one grab into `list` with thumbnails `stripHeight` pixels high, a
// record per image of the sampling rule from the seek target to the end of
// the tail reserve. Writes the clip's rangeSeconds and rangeFrames (source
// frames in the range). Ends at the end of the file, at a frame that cannot
// be decoded, after the last record or when list.grabCancelled is set; the
// range is marked in every case.
// Returns false when it was cancelled.
bool grabFrames(VideoSource& source, FrameList& list, int stripHeight, const GrabProgress& progress = {},
                const GrabTaken& taken = {});

// The list a grab would make, worked out from the sampling rule without
// decoding, records without thumbnails: the same as the grab's whenever the
// clip has frames at least as often as images are due, up to the returned
// time (microseconds) of the last record, which the grab would read to. For
// callers that need only which records there are (the converter).
int64_t planFrames(ClipState& clip, FrameList& list);

}  // namespace fw
