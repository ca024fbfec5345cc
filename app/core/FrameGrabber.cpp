#include "app/core/FrameGrabber.h"

#include "app/core/ClipState.h"
#include "app/core/FrameList.h"
#include "app/core/MessagePump.h"
#include "app/core/SamplingRule.h"
#include "app/core/VideoSource.h"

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
    SamplingRule rule = SamplingRule::forClip(clip);

    decoder.Seek(0, rule.seekTargetUs());
    processPendingMessages();
    const int32_t maximum = int32_t(rule.frameLimit());
    auto report = [&](int64_t position) {
        if (progress)
            progress(int32_t(position), maximum);
        processPendingMessages();
    };

    int64_t n = 0;  // frames examined since the seek
    while (!list.grabCancelled) {
        if (!rule.takeNext()) {
            decoder.DecodeNextFrame();  // skipped: whatever it gives
            ++n;
            report(n);
            continue;
        }
        if (decoder.EndOfStream())
            break;
        FrameRecord record;
        record.thumbnail.resize(kThumbnailWidth, stripHeight, 24);  // zero-filled: black
        if (!source.readFrameThumb(record) || n > rule.frameLimit())
            break;
        record.inRange = true;
        list.records.push_back(std::move(record));
        if (taken)
            taken(list.count() - 1);
        report(n);
        ++n;
    }
    markRange(list, rule);
    return !list.grabCancelled;
}

int64_t frameOfRecord(SamplingRule rule, int64_t record)
{
    for (int64_t frame = 0, taken = 0;; ++frame)
        if (rule.takeNext() && taken++ == record)
            return frame;
}

int64_t planFrames(ClipState& clip, FrameList& list)
{
    list.grabCancelled = false;
    list.clear();
    clip.rangeSeconds = clip.currentRangeSeconds();
    clip.rangeFrames = int32_t(SamplingRule::sourceFramesInRange(clip));
    SamplingRule rule = SamplingRule::forClip(clip);
    int64_t n = 0;  // as in grabFrames, with every frame there
    while (true) {
        if (!rule.takeNext()) {
            ++n;
            continue;
        }
        if (n > rule.frameLimit())
            break;
        list.records.emplace_back().inRange = true;
        ++n;
    }
    markRange(list, rule);
    return n;
}

}  // namespace fw
