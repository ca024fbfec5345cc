/*
 * Grows or shrinks the selected range of the strip at either end and steps the preview through it.
 * The range bounds, the records' inRange flags and shownFrameCount describe the same selection, so
 * every edit changes all three. The preview reads only the flags.
 */
#include "app/core/FrameStrip.h"

#include <algorithm>
#include <vector>

namespace fw {
namespace {

// A grab that read fewer records than its pre-roll leaves the selection's
// start past the end of the list; the strip works on the records that exist.
void keepInsideList(FrameList& list)
{
    // With 3 records and a start of 5, the range becomes 3 to 2: empty, but growing it at the
    // start then marks record 2, which exists.
    if (list.rangeFirstIndex > list.count()) {
        list.rangeFirstIndex = list.count();
        list.rangeLastIndex = list.count() - 1;
    }
}

int64_t selected(const FrameList& list) { return list.rangeLastIndex - list.rangeFirstIndex + 1; }

void mark(FrameList& list, int64_t index, bool inRange) { list.records[size_t(index)].inRange = inRange; }

}  // namespace

namespace {

StripChange add(FrameList& list, int count, bool atStart)
{
    keepInsideList(list);
    const int64_t room = atStart ? list.rangeFirstIndex - list.listFloorIndex : list.listCeilingIndex - list.rangeLastIndex;
    const int64_t c = std::min<int64_t>(count, room);
    if (c <= 0)
        return {StripChange::Adding, count > 1};
    // Adding moves the bound first and marks the record it reaches; removing unmarks the record at
    // the bound, then moves it.
    for (int64_t i = 0; i < c; ++i)
        mark(list, atStart ? --list.rangeFirstIndex : ++list.rangeLastIndex, true);
    list.shownFrameCount += int32_t(c);
    return {StripChange::None, true};
}

StripChange remove(FrameList& list, int count, bool atStart)
{
    keepInsideList(list);
    const int64_t n = selected(list);
    // A single removal is refused at two frames or fewer, a larger one only at exactly two.
    if (count == 1 ? n <= 2 : n == 2)
        return {StripChange::Removing, false};
    if (n <= 1)
        return {};  // a one-frame selection cannot shrink
    // Two frames always remain: removing 10 from a selection of 5 takes 3.
    const int64_t c = std::min<int64_t>(count, n - 2);
    for (int64_t i = 0; i < c; ++i)
        mark(list, atStart ? list.rangeFirstIndex++ : list.rangeLastIndex--, false);
    list.shownFrameCount -= int32_t(c);
    return {StripChange::None, true};
}

}  // namespace

StripChange addAtStart(FrameList& list, int count) { return add(list, count, true); }
StripChange addAtEnd(FrameList& list, int count) { return add(list, count, false); }
StripChange removeAtStart(FrameList& list, int count) { return remove(list, count, true); }
StripChange removeAtEnd(FrameList& list, int count) { return remove(list, count, false); }

// Gives the number of passes after which the preview stops; 0 means it repeats without end.
int previewPassLimit(int cycleItem)
{
    switch (cycleItem) {
    case 1: return 5;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

PreviewTick previewTick(const FrameList& list, const PlayOrder& order, int32_t& previewIndex, int32_t& previewCycles,
                        int cycleItem)
{
    // Collected anew on each tick, so a changed selection shows at once. previewIndex counts
    // places in the play sequence, not records.
    std::vector<int64_t> shown;
    for (int64_t i = 0; i < list.count(); ++i)
        if (list.records[size_t(i)].inRange)
            shown.push_back(i);
    if (shown.empty())
        return {};
    const std::vector<size_t> sequence = playSequence(shown.size(), order);
    // Running off the sequence, also because the selection shrank, ends a pass. From index 0 and
    // cycle 0 with a limit of 2, the first end makes the count 1 and play restarts; the second
    // makes it 2, which resets both counters and returns -1.
    if (previewIndex < 0 || size_t(previewIndex) >= sequence.size()) {
        previewIndex = 0;
        ++previewCycles;
        const int limit = previewPassLimit(cycleItem);
        if (limit != 0 && previewCycles >= limit) {
            previewCycles = 0;
            return {-1, true};
        }
    }
    const size_t place = size_t(previewIndex++);
    return {shown[sequence[place]], false, place + 1 == sequence.size()};
}

}  // namespace fw
