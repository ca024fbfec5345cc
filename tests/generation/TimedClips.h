// The clips and ranges on which images must be the frames shown at the times
// asked (start + k / images per second, by the frames' timestamps): counter
// clips in every usual container and at constant and variable rates, each
// frame's time known from its number. Shared by the grab and generation tests
// and by the window's grab test.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace fw::test {

struct TimedClip {
    const char* file;
    // From frame `firstFrame` on, frames come `rate` a second from `startS`.
    struct Stretch {
        int firstFrame;
        double startS, rate;
    };
    std::vector<Stretch> stretches;
    int frames;

    double timeOf(int frame) const
    {
        const Stretch* s = &stretches.front();
        for (const Stretch& t : stretches)
            if (t.firstFrame <= frame)
                s = &t;
        return s->startS + (frame - s->firstFrame) / s->rate;
    }
    double durationS() const { return timeOf(frames); }
    // The first frame shown at or after `t`; none past the last frame.
    std::optional<int> frameAt(double t) const
    {
        for (int n = 0; n < frames; ++n)
            if (timeOf(n) >= t - 1e-9)
                return n;
        return std::nullopt;
    }
};

struct TimedRange {
    double startS;  // below 0: that many seconds before the clip's end
    double endS;    // below 0: the clip's end
    double imagesPerSecond;

    // The range in seconds from the clip's start, its end within the clip.
    TimedRange on(const TimedClip& clip) const
    {
        return {startS < 0 ? clip.durationS() + startS : startS,
                std::min(endS < 0 ? clip.durationS() : endS, clip.durationS()), imagesPerSecond};
    }
};

// The frame each image of the range must show.
inline std::vector<int> expectedFrames(const TimedClip& clip, const TimedRange& asked)
{
    const TimedRange r = asked.on(clip);
    const double start = r.startS, end = r.endS;
    std::vector<int> frames;
    for (int k = 0; start + k / r.imagesPerSecond <= end + 1e-9; ++k) {
        const auto frame = clip.frameAt(start + k / r.imagesPerSecond);
        if (!frame)
            break;
        frames.push_back(*frame);
    }
    return frames;
}

inline std::vector<TimedClip> timedClips()
{
    return {
        {"counter-25fps-16s.m2ts", {{0, 0, 25}}, 400},
        {"counter-25fps-16s.ts", {{0, 0, 25}}, 400},
        {"counter-25fps-16s.vob", {{0, 0, 25}}, 400},
        {"counter-30-then-15fps.mp4", {{0, 0, 30}, {300, 10, 15}}, 450},
        {"counter-24-then-60fps.mkv", {{0, 0, 24}, {120, 5, 60}}, 600},
        {"counter-25fps-16s.mp4", {{0, 0, 25}}, 400},
        {"counter-30000-1001fps-16s.mp4", {{0, 0, 30000.0 / 1001}}, 480},
        {"counter-50fps-16s.mp4", {{0, 0, 50}}, 800},
        {"counter-60fps-16s.mp4", {{0, 0, 60}}, 960},
    };
}

inline const std::vector<TimedRange>& timedRanges()
{
    static const std::vector<TimedRange> ranges = {
        {0, 2, 2},        // from the start
        {7, 9, 2},        // at a key frame, past the five seconds of pre-roll
        {12, 14, 1},      // later on
        {10, 14, 2},
        {2, 4, 5},        // within the first five seconds
        {3, 5, 2.5},
        {3.013, 4.5, 3},  // between frames
        {15, 17, 2},      // across the VFR clip's change of rate, and past the others' end
        {-2, -1, 2},      // near the end
        {-1.5, -0.01, 4},
    };
    return ranges;
}

}  // namespace fw::test
