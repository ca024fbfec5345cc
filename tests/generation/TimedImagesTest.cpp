// Images are the frames shown at the times asked, in every container and at
// every frame rate: the grab's thumbnails, the files generation writes by
// decoding again (the window), the files written from the frames kept during
// the grab, and the built converter's files.
#include "GenerationSupport.h"
#include "TimedClips.h"

#include "app/core/FrameFeed.h"
#include "app/core/SamplingRule.h"
#include "tests/fixtures/CounterClip.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

// The converter's BMP stills of the range, in name order.
std::vector<int> convertedFrames(GrabbedClip& g, double startS, double endS, double ips)
{
    const std::string folder = g.dir.file("converter");
    const std::string command = fw::test::quoted(FW_BIN_DIR "/framewright-cli") + " convert " +
                                fw::test::quoted(g.clip.sourcePath) + " --start " + std::to_string(startS) + " --end " +
                                std::to_string(endS) + " --ips " + std::to_string(ips) +
                                " --format bmp --yes --quiet --out-dir " + fw::test::quoted(folder) + " >/dev/null";
    if (std::system(command.c_str()) != 0)
        return {-1};
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<int> shown;
    for (const std::string& name : names)
        shown.push_back(bmpCounter(name));
    return shown;
}

class TimedImages : public testing::TestWithParam<TimedClip> {};

}  // namespace

TEST_P(TimedImages, AreTheFramesShownAtTheTimesAsked)
{
    const TimedClip& c = GetParam();
    const std::string copy = std::string("clip") + fs::path(c.file).extension().string();
    for (const TimedRange& r : timedRanges()) {
        const double startS = r.on(c).startS, endS = r.on(c).endS;
        if (startS >= endS)
            continue;
        SCOPED_TRACE(testing::Message() << c.file << ", " << startS << " s to " << endS << " s at "
                                        << r.imagesPerSecond << " per second");
        const std::vector<int> expected = expectedFrames(c, {startS, endS, r.imagesPerSecond});
        ASSERT_FALSE(expected.empty());

        GrabbedClip g(c.file, copy, startS, endS, r.imagesPerSecond);
        ASSERT_TRUE(g.opened);
        // Grab again as the converter does, keeping the processed frames and
        // noting each record's time as the decoder gives it.
        FrameList frames;
        ProcessedFrames kept(SamplingRule::forClip(g.clip), size_t(64) << 20);
        std::vector<int64_t> timesUs;
        grabFrames(g.source, frames, kStripHeight, {}, [&](int64_t record) {
            kept.keep(record, g.decoder, g.clip);
            timesUs.push_back(g.decoder.FramePtsUs());
        });
        ASSERT_TRUE(kept.usable());

        std::vector<int> thumbnails;
        for (int64_t i = 0; i < frames.count(); ++i) {
            if (!frames.records[size_t(i)].inRange)
                continue;
            const int frame = fixtures::counterValue(frames.records[size_t(i)].thumbnail, 1, 1,
                                                     kThumbnailPictureWidth, kStripHeight - 2);
            thumbnails.push_back(frame);
            // The decoder's time for the frame is the clip's, within Matroska's rounding.
            EXPECT_NEAR(double(timesUs[size_t(i)]) / 1e6, c.timeOf(frame), 0.0006) << "frame " << frame;
        }
        EXPECT_EQ(thumbnails, expected) << "grab thumbnails";
        EXPECT_EQ(writtenFrames(g, frames, nullptr, "decoded"), expected) << "files written decoding again";
        EXPECT_EQ(writtenFrames(g, frames, &kept, "kept"), expected) << "files written from the kept frames";
        EXPECT_EQ(convertedFrames(g, startS, endS, r.imagesPerSecond), expected) << "the converter's files";
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, TimedImages, testing::ValuesIn(timedClips()),
                         [](const testing::TestParamInfo<TimedClip>& info) {
                             std::string name = info.param.file;
                             std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });
