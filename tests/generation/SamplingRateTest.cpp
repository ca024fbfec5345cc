// Sampling goes by the stream's true frame rate: at 25, 29.97, 50 and 60 frames
// per second image k of a range is exactly the first frame shown at or after
// start + k / ips, as many as the range and the rate give, in the grab's
// thumbnails and in the files written, whether generation decodes again (the
// program) or takes the frames kept from the grab (the converter).
#include "GenerationSupport.h"

#include "app/core/FrameFeed.h"
#include "app/core/SamplingRule.h"
#include "tests/fixtures/CounterClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace fw;
using namespace fw::test;

namespace {

struct Clip {
    const char* file;
    int rateNum, rateDen;
    double durationS;
};

struct Range {
    double startS;  // below 0: that many seconds before the clip's end
    double endS;    // below 0: the clip's end
    double imagesPerSecond;
};

int thumbnailFrame(const FrameRecord& record)
{
    return fixtures::counterValue(record.thumbnail, 1, 1, kThumbnailPictureWidth, kStripHeight - 2);
}

}  // namespace

TEST(SamplingRate, ImagesAreTheFirstFramesAtOrAfterEachStepAtTheTrueRate)
{
    const Clip clips[] = {
        {"counter-25fps-17s.mp4", 25, 1, 17},
        {"counter-30000-1001fps-16s.mp4", 30000, 1001, 16.016},
        {"counter-50fps-16s.mp4", 50, 1, 16},
        {"counter-60fps-16s.mp4", 60, 1, 16},
    };
    const Range ranges[] = {
        {8, 10.5, 2},  // the middle, a whole pre-roll before it
        {7, 9, 3},
        {3, 4.5, 4},   // less than five seconds in: the pre-roll from the start
        {-4, -1, 2},   // to the end of the clip
        {-3, -1, 1},
    };
    for (const Clip& c : clips) {
        const double rate = double(c.rateNum) / c.rateDen;
        const int lastFrame = int(std::lround(c.durationS * rate)) - 1;
        for (const Range& r : ranges) {
            const double startS = r.startS < 0 ? c.durationS + r.startS : r.startS;
            const double endS = r.endS < 0 ? c.durationS : r.endS;
            SCOPED_TRACE(testing::Message() << c.file << ", " << startS << " s to " << endS << " s at "
                                            << r.imagesPerSecond << " per second");
            GrabbedClip g(c.file, "clip.mp4", startS, endS, r.imagesPerSecond);
            ASSERT_TRUE(g.opened);
            ASSERT_DOUBLE_EQ(g.clip.samplingRate(), rate);

            // The images the range and the rate give: for each due time
            // start + k / ips up to the end of the range, frame n shown at
            // n / rate, the first at or after it, as long as the clip has it.
            // (A millionth of a frame absorbs the doubles' rounding of exact products.)
            std::vector<int> expected;
            for (int k = 0;; ++k) {
                const double t = startS + k / r.imagesPerSecond;
                const int frame = int(std::ceil(t * rate - 1e-6));
                if (t > endS + 1e-9 || frame > lastFrame)
                    break;
                expected.push_back(frame);
            }
            auto expectExact = [&](const std::vector<int>& frames, const char* what) {
                SCOPED_TRACE(what);
                EXPECT_EQ(frames, expected);
            };

            // The converter's way: keep the processed frames during the grab.
            FrameList frames;
            ProcessedFrames kept(SamplingRule::forClip(g.clip), size_t(64) << 20);
            grabFrames(g.source, frames, kStripHeight, {}, [&](int64_t record) { kept.keep(record, g.decoder, g.clip); });
            ASSERT_TRUE(kept.usable());

            std::vector<int> thumbnails;
            for (const FrameRecord& record : frames.records)
                if (record.inRange)
                    thumbnails.push_back(thumbnailFrame(record));
            expectExact(thumbnails, "grab thumbnails");
            expectExact(writtenFrames(g, frames, nullptr, "decoded"), "files written decoding again");
            expectExact(writtenFrames(g, frames, &kept, "kept"), "files written from the kept frames");
        }
    }
}
