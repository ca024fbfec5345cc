#include "app/core/FrameGrabber.h"

#include "app/core/ClipState.h"
#include "app/core/FrameList.h"
#include "app/core/MessagePump.h"
#include "app/core/SamplingRule.h"
#include "app/core/VideoSource.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace fw {
namespace {

void markRange(FrameList& list, const SamplingRule& rule)
{
    const int64_t count = list.count();
    list.rangeLastIndex = rule.rangeLastIndex(count);
    list.listCeilingIndex = count - 1;
    list.listFloorIndex = 0;
    list.rangeFirstIndex = rule.rangeFirstIndex();
    list.shownFrameCount = 0;
    list.clipEndUs = -1;
    list.imagesMissing = 0;
    for (int64_t i = 0; i < count; ++i) {
        FrameRecord& r = list.records[size_t(i)];
        r.inRange = i >= list.rangeFirstIndex && i <= list.rangeLastIndex;
        list.shownFrameCount += r.inRange;
    }
}

}  // namespace

bool grabFrames(VideoSource& source, FrameList& list, int stripHeight, const GrabProgress& progress,
                const GrabTaken& taken)
{
    FfmpegDecoder& decoder = source.decoder();
    ClipState& clip = source.clip();
    list.grabCancelled = false;
    list.clear();

    clip.rangeSeconds = clip.currentRangeSeconds();
    clip.rangeFrames = int32_t(SamplingRule::sourceFramesInRange(clip));
    const SamplingRule rule = SamplingRule::forClip(clip);

    decoder.Seek(0, rule.seekTargetUs());
    processPendingMessages();
    const int32_t maximum = int32_t(std::min<int64_t>(rule.frameLimit(), INT32_MAX));
    FrameTimes times(clip.samplingRate(), rule.seekTargetUs());
    if (progress)
        progress(0, maximum);
    int64_t n = 0;  // frames decoded since the seek
    int64_t lastUs = -1;
    bool ended = false;
    while (!list.grabCancelled && list.count() <= rule.lastRecord()) {
        if (!decoder.DecodeNextFrame()) {
            ended = true;  // the end of the file, or a frame that cannot be decoded
            break;
        }
        const int64_t at = times.next(decoder.FramePtsUs());
        lastUs = at;
        // A frame can be the image of several records where the clip has
        // fewer frames than images (a variable rate slowing down).
        for (bool drawn = false; list.count() <= rule.lastRecord() && rule.takes(at, list.count());) {
            FrameRecord record;
            record.thumbnail.resize(kThumbnailWidth, stripHeight, 24);  // zero-filled: black
            if (!drawn)
                source.drawThumb(record);
            else
                record.thumbnail = list.records.back().thumbnail;
            drawn = true;
            record.inRange = true;
            list.records.push_back(std::move(record));
            if (taken)
                taken(list.count() - 1);
        }
        ++n;
        if (progress)
            progress(int32_t(std::min<int64_t>(n, maximum)), maximum);
        processPendingMessages();
    }
    markRange(list, rule);
    // A file cut short (its header still promising the whole clip) ends
    // before the range does: the run tells how much of the range it held.
    const int64_t lastDue = rule.rangeLastIndex(INT64_MAX);
    if (ended && list.count() <= lastDue) {
        list.clipEndUs = lastUs < 0 ? rule.seekTargetUs() : lastUs + std::llround(1e6 / clip.samplingRate());
        list.imagesMissing = int32_t(lastDue - std::max(list.count(), rule.rangeFirstIndex()) + 1);
    }
    return !list.grabCancelled;
}

int64_t planFrames(ClipState& clip, FrameList& list)
{
    list.grabCancelled = false;
    list.clear();
    clip.rangeSeconds = clip.currentRangeSeconds();
    clip.rangeFrames = int32_t(SamplingRule::sourceFramesInRange(clip));
    const SamplingRule rule = SamplingRule::forClip(clip);
    // As in grabFrames, with a frame at every due time.
    for (int64_t record = 0; record <= rule.lastRecord(); ++record)
        list.records.emplace_back().inRange = true;
    markRange(list, rule);
    return rule.dueUs(rule.lastRecord());
}

}  // namespace fw
