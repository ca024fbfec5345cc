// Broken, odd and extreme video files through open, grab, generation and the
// converter: each gets a clear refusal or a correct output, never a crash, a
// hang or a file left half-written.
#include "tests/generation/GenerationSupport.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/FfmpegConversion.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

struct Hostile {
    const char* file;
    bool opens;         // false: refused with the unrecognised-format message
    int width, height;  // the size it is shown at, and its GIF's size
    int minimumFrames;  // of its GIF at 10 images a second (identical neighbours merge); 0: nothing to write
};

const Hostile kHostile[] = {
    {"empty.mp4", false, 0, 0, 0},
    {"text.mp4", false, 0, 0, 0},
    {"random.mp4", false, 0, 0, 0},
    {"audio-only.m4a", false, 0, 0, 0},
    {"no-duration.h264", false, 0, 0, 0},
    {"no-timestamps.mjpeg", false, 0, 0, 0},
    {"huge-declared.y4m", false, 0, 0, 0},
    {"truncated.mp4", true, 160, 120, 9},            // the 22 frames before the cut: 0.88 s
    {"garbage-after-header.mp4", true, 160, 120, 1}, // the first frame decodes
    {"single-frame.mp4", true, 160, 120, 1},
    {"size-1x1.mkv", true, 1, 1, 1},                 // one pixel may stay the same from frame to frame
    {"size-3x7.mkv", true, 3, 7, 1},
    {"size-change.ts", true, 160, 120, 10},          // the first second whole (the second, at 320 x 180, is lost today)
    {"variable-rate.mkv", true, 160, 120, 16},       // every 2.5th of its 40 frames at least
    {"negative-timestamps.flv", true, 160, 120, 20}, // 2 s from the first frame, though the index jumps
    {"rotated-phone.mp4", true, 320, 180, 10},       // 180 x 320 stored, a quarter turn shown
};

std::string hostile(const std::string& name) { return fixture("hostile/" + name); }

// The names in the folder but `keep`.
std::vector<std::string> othersIn(const fs::path& dir, const std::string& keep)
{
    std::vector<std::string> names = namesIn(dir);
    std::erase(names, keep);
    return names;
}

}  // namespace

TEST(HostileVideo, OpenGrabAndGenerateGiveAClearRefusalOrAGoodGif)
{
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.file);
        TempDir dir;
        const std::string copy = dir.file(h.file);
        fs::copy_file(hostile(h.file), copy);
        FfmpegDecoder decoder;
        ClipState clip;
        clip.appDir = std::string(FW_BIN_DIR) + "/";
        VideoSource source(decoder, clip);
        const OpenResult opened = openVideo(source, copy);
        if (!h.opens) {
            // Refused by the decoder, or opened and found to have no usable facts (no duration).
            EXPECT_TRUE(opened.outcome == OpenOutcome::Refused || opened.outcome == OpenOutcome::Failed);
            EXPECT_EQ(opened.message, kUnrecognizedVideoText);
            EXPECT_FALSE(opened.decoderError.empty());
            EXPECT_FALSE(clip.loaded());
            continue;
        }
        ASSERT_TRUE(opened.opened()) << opened.decoderError;
        EXPECT_EQ(clip.videoWidth, h.width);
        EXPECT_EQ(clip.videoHeight, h.height);
        clip.imagesPerSecond = 10;
        FrameList frames;
        grabFrames(source, frames, kStripHeight);

        ScriptedHost host;
        OutputChoices choices;
        OutputGenerator generator(decoder, clip, frames, host);
        const GenerationSummary summary = generator.generateOutput(choices);
        const std::string gifName = fs::path(h.file).stem().string() + ".gif";
        if (h.minimumFrames == 0) {
            // Nothing to write: the grab found nothing, and nothing is left.
            EXPECT_EQ(summary.written, std::vector<std::string>{});
            EXPECT_EQ(frames.shownFrameCount, 0);
            EXPECT_EQ(othersIn(dir.path(), h.file), std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(summary.written, std::vector<std::string>{dir.file(gifName)});
        EXPECT_EQ(othersIn(dir.path(), h.file), std::vector<std::string>{gifName}) << "a leftover file";
        const auto gif = gif::test::DecodeWithGiflib(readFile(dir.file(gifName)));
        ASSERT_TRUE(gif.ok) << gif.error;
        // Frames identical to the one before may be merged into it.
        EXPECT_GE(int(gif.frames.size()), h.minimumFrames);
        EXPECT_LE(int(gif.frames.size()), frames.shownFrameCount);
        EXPECT_EQ(gif.width, h.width);
        EXPECT_EQ(gif.height, h.height);
    }
}

TEST(HostileVideo, TheConverterRefusesOrConvertsAndEndsByItself)
{
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.file);
        TempDir dir;
        const ConverterRun probe = runConverter("probe " + quoted(hostile(h.file)));
        ASSERT_TRUE(probe.endedByItself()) << probe.output;
        const ConverterRun convert = runConverter("convert " + quoted(hostile(h.file)) +
                                                  " --ips 10 --yes --quiet --out-dir " + quoted(dir.file("out")));
        ASSERT_TRUE(convert.endedByItself()) << convert.output;
        if (!h.opens) {
            EXPECT_EQ(probe.status, 1);
            EXPECT_EQ(probe.output.rfind("Can not be recognize the video format!\n", 0), 0u) << probe.output;
            EXPECT_EQ(convert.status, 1);
            EXPECT_NE(convert.output.find("Can not be recognize the video format!"), std::string::npos)
                << convert.output;
            EXPECT_EQ(namesIn(dir.file("out")), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(probe.status, 0) << probe.output;
        const std::string size = "Size: " + std::to_string(h.width) + " x " + std::to_string(h.height) + "\n";
        EXPECT_NE(probe.output.find(size), std::string::npos) << probe.output;
        const std::string gifName = fs::path(h.file).stem().string() + ".gif";
        if (h.minimumFrames == 0) {
            // A refusal says why and leaves nothing.
            EXPECT_EQ(convert.status, 1);
            EXPECT_FALSE(convert.output.empty());
            EXPECT_EQ(namesIn(dir.file("out")), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(convert.status, 0) << convert.output;
        EXPECT_EQ(namesIn(dir.file("out")), std::vector<std::string>{gifName});
        const auto gif = gif::test::DecodeWithGiflib(readFile(dir.file("out/" + gifName)));
        ASSERT_TRUE(gif.ok) << gif.error;
        EXPECT_GE(int(gif.frames.size()), h.minimumFrames);
        EXPECT_EQ(gif.width, h.width);
        EXPECT_EQ(gif.height, h.height);
    }
}

TEST(HostileVideo, TimestampsThatJumpAtZeroStillGiveTheWholeClipInOrder)
{
    // FLV's 32-bit timestamps put the first two frames 24 days past the rest,
    // so the file's index is out of order. Its 50 frames, sampled at 10 of
    // its 25 a second, must come out as FFmpeg decodes them: frame 2.5 k for
    // still k, give or take the one the sampling rounds to.
    const std::string clip = hostile("negative-timestamps.flv");
    TempDir dir;
    const ConverterRun convert =
        runConverter("convert " + quoted(clip) + " --ips 10 --format bmp --yes --quiet --out-dir " + quoted(dir.path()));
    ASSERT_EQ(convert.status, 0) << convert.output;
    const std::string frames = runCommand("ffmpeg -nostdin -loglevel error -i " + quoted(clip) + kAsOurDecoderConverts +
                                          " -f rawvideo -pix_fmt rgb24 -");
    const size_t frameBytes = 160 * 120 * 3;
    ASSERT_EQ(frames.size(), 50 * frameBytes);
    const std::vector<std::string> written = namesIn(dir.path());  // numbered with the same digit count
    ASSERT_EQ(written.size(), 20u);
    for (size_t k = 0; k < written.size(); ++k) {
        const std::string& name = written[k];
        SCOPED_TRACE(name);
        const std::string still = runCommand("ffmpeg -nostdin -loglevel error -i " + quoted(dir.file(name)) +
                                             " -f rawvideo -pix_fmt rgb24 -");
        ASSERT_EQ(still.size(), frameBytes);
        // The frame it differs least from.
        int nearest = -1;
        double nearestDifference = 0;
        for (int f = 0; f < 50; ++f) {
            double difference = 0;
            for (size_t i = 0; i < frameBytes; ++i)
                difference += std::abs(int(uint8_t(still[i])) - int(uint8_t(frames[size_t(f) * frameBytes + i])));
            if (nearest < 0 || difference < nearestDifference) {
                nearest = f;
                nearestDifference = difference;
            }
        }
        EXPECT_LE(nearestDifference / double(frameBytes), 1.0) << "not a frame of the clip";
        EXPECT_LE(std::abs(nearest - int(2.5 * double(k))), 1) << "frame " << nearest;
    }
}
