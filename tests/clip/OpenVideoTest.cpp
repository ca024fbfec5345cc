#include "ClipFixture.h"
#include "app/core/Proportion.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <unistd.h>

using fw::OpenOutcome;

TEST_F(ClipTest, OpeningFillsTheFactsAndTheLabels)
{
    struct Case {
        const char* file;
        int64_t fps, totalFrames, usPerFrame;
        double samplingRate;  // the true rate, which sampling goes by
        const char *duration, *frames, *size, *aspect, *fpsText, *endSeconds;
    };
    const Case cases[] = {
        {"counter-25fps-10s.mp4", 25, 250, 40000, 25, "00:00:10:000", "250", "160 x 120", "1.33 : 1", "25 FPS", "10"},
        {"vidéo ü.mp4", 25, 250, 40000, 25, "00:00:10:000", "250", "160 x 120", "1.33 : 1", "25 FPS", "10"},
        {"counter-25fps-10.04s.mp4", 25, 251, 40000, 25, "00:00:10:040", "251", "160 x 120", "1.33 : 1", "25 FPS", "10"},
        {"counter-30000-1001fps.mp4", 29, 58, 34517, 30000.0 / 1001, "00:00:02:002", "58", "160 x 120", "1.33 : 1", "29 FPS", "02"},
        {"counter-60fps.mp4", 25, 25, 40000, 60, "00:00:01:000", "25", "160 x 120", "1.33 : 1", "25 FPS", "01"},
        {"rate-half.mp4", 1, 8, 1000000, 0.5, "00:00:08:000", "8", "160 x 120", "1.33 : 1", "1 FPS", "08"},
        {"size-640x480.mp4", 25, 5, 40000, 25, "00:00:00:200", "5", "640 x 480", "1.33 : 1", "25 FPS", "00"},
        {"size-1280x720.mp4", 25, 5, 40000, 25, "00:00:00:200", "5", "1280 x 720", "1.78 : 1", "25 FPS", "00"},
        {"size-480x640.mp4", 25, 5, 40000, 25, "00:00:00:200", "5", "480 x 640", ".75 : 1", "25 FPS", "00"},
        {"size-720x360.mp4", 25, 5, 40000, 25, "00:00:00:200", "5", "720 x 360", "2 : 1", "25 FPS", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        clip.rangeStartUs = 123;  // left from an earlier clip
        clip.sizePreset = fw::SizePreset::UserDefined;
        const fw::OpenResult r = open(c.file);
        ASSERT_EQ(r.outcome, OpenOutcome::Opened) << r.decoderError;
        EXPECT_EQ(r.message, "");
        EXPECT_EQ(clip.sourcePath, fw::fixtures::path(c.file));
        EXPECT_EQ(clip.framesPerSecond, c.fps);
        EXPECT_DOUBLE_EQ(clip.samplingRate(), c.samplingRate);
        EXPECT_EQ(clip.totalFrames, c.totalFrames);
        EXPECT_EQ(clip.usPerFrame, c.usPerFrame);
        EXPECT_EQ(clip.rangeStartUs, 0);
        EXPECT_EQ(clip.rangeEndUs, clip.durationUs);
        EXPECT_EQ(clip.sizePreset, fw::SizePreset::OriginalSize);
        EXPECT_EQ(clip.outputWidth, clip.videoWidth);
        EXPECT_EQ(clip.outputHeight, clip.videoHeight);
        EXPECT_DOUBLE_EQ(clip.lockedAspect, double(clip.videoWidth) / clip.videoHeight);
        EXPECT_EQ(r.labels.duration, c.duration);
        EXPECT_EQ(r.labels.frames, c.frames);
        EXPECT_EQ(r.labels.size, c.size);
        EXPECT_EQ(r.labels.aspect, c.aspect);
        EXPECT_EQ(r.labels.fps, c.fpsText);
        EXPECT_EQ(r.labels.work, c.duration);
        EXPECT_EQ(r.labels.start.hours + r.labels.start.minutes + r.labels.start.seconds, "000000");
        EXPECT_EQ(r.labels.end.hours + r.labels.end.minutes, "0000");
        EXPECT_EQ(r.labels.end.seconds, c.endSeconds);
        EXPECT_EQ(r.proportionCaption, "  Constrain Proportion  " + r.labels.aspect);
        // The first frame was decoded for display.
        EXPECT_EQ(clip.decodeClockUs, clip.usPerFrame);
        EXPECT_EQ(clip.frameIndex, 0);
    }
}

TEST_F(ClipTest, OpeningShowsTheFirstFrameAndTheImageEstimate)
{
    clip.imagesPerSecond = 1;
    const fw::OpenResult r = open("counter-25fps-10s.mp4");
    ASSERT_TRUE(r.opened());
    EXPECT_EQ(shown, std::vector<int>{0});
    EXPECT_EQ(clip.rangeFrames, 10);
    EXPECT_EQ(r.labels.total, "Total about:11 frames.");
}

TEST_F(ClipTest, RefusedFilesLeaveTheClipAsItWas)
{
    ASSERT_TRUE(open("size-640x480.mp4").opened());
    const fw::ClipState before = clip;
    for (const char* file : {"text.avi", "empty.avi", "audio-only.m4a", "missing.mp4"}) {
        SCOPED_TRACE(file);
        const fw::OpenResult r = open(file);
        EXPECT_EQ(r.outcome, OpenOutcome::Refused);
        // A name that is no file at all is told as missing.
        EXPECT_EQ(r.message, std::string(file) == "missing.mp4" ? "       The video file does not exist!"
                                                                  : "       Can not be recognize the video format!");
        EXPECT_FALSE(r.decoderError.empty());
        EXPECT_EQ(clip.sourcePath, "");
        EXPECT_EQ(clip.totalFrames, before.totalFrames);
        EXPECT_EQ(clip.durationUs, before.durationUs);
        EXPECT_EQ(clip.videoWidth, before.videoWidth);
        EXPECT_EQ(clip.rangeEndUs, before.rangeEndUs);
    }
    EXPECT_EQ(decoder.VideoStreamCount(), 0);
}

TEST_F(ClipTest, AClipWithoutDurationFailsAndCountsAsNotLoaded)
{
    ASSERT_TRUE(open("size-640x480.mp4").opened());
    const fw::OpenResult r = open("no-duration.h264");
    EXPECT_EQ(r.outcome, OpenOutcome::Failed);
    EXPECT_EQ(r.message, "       Can not be recognize the video format!");
    EXPECT_EQ(r.labels.duration, "");
    EXPECT_EQ(clip.sourcePath, "");
    // Written before the failure: the new size and the missing duration.
    EXPECT_EQ(clip.videoWidth, 160);
    EXPECT_EQ(clip.durationUs, -1);
    EXPECT_EQ(clip.totalFrames, 0);
    EXPECT_FALSE(clip.loaded());
}

TEST_F(ClipTest, BrokenLibrariesGiveTheLaunchError)
{
    // The libraries load once per process: the case runs in a fresh one.
    // (Without a LibAV folder the system's libraries are used: see the decoder's tests.)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    // The fresh process runs this body again and makes its own folder, which it removes before leaving.
    const fw::test::TempDir scratch;
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "LibAV");
    std::FILE* junk = std::fopen((dir / "LibAV" / "libavutil.so.57").c_str(), "w");
    std::fputs("junk", junk);
    std::fclose(junk);
    EXPECT_EXIT(
        {
            clip.appDir = dir.string() + "/";
            const fw::OpenResult r = open("counter-25fps-10s.mp4");
            const bool ok = r.outcome == OpenOutcome::LaunchError && r.message == "Launch error, please reinstall." &&
                            clip.sourcePath == fw::fixtures::path("counter-25fps-10s.mp4") && !clip.loaded();
            fs::remove_all(dir);
            _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A picture wider or higher than the largest output size is made at that size
// by default, its proportion kept, and the open says so.
TEST_F(ClipTest, PicturesAboveTheLargestOutputSizeAreBroughtWithinIt)
{
    const fw::OpenResult r = open("wide-12000x90.mkv");
    ASSERT_TRUE(r.opened()) << r.decoderError;
    EXPECT_EQ(clip.videoWidth, 12000);
    EXPECT_EQ(clip.outputWidth, 10000);
    EXPECT_EQ(clip.outputHeight, 75);
    EXPECT_EQ(r.sizeNote,
              "The picture is 12000 x 90 pixels, larger than the largest output size: images are made at 10000 x 75.");
    const fw::OutputSize high = fw::defaultOutputSize(300, 16000);
    EXPECT_EQ(high.width, 188);  // 187.5 to even
    EXPECT_EQ(high.height, 10000);
    const fw::OutputSize square = fw::defaultOutputSize(16000, 16000);
    EXPECT_EQ(square.width, 10000);
    EXPECT_EQ(square.height, 10000);
    const fw::OpenResult small = open("counter-25fps-10s.mp4");
    ASSERT_TRUE(small.opened());
    EXPECT_EQ(clip.outputWidth, 160);
    EXPECT_EQ(small.sizeNote, "");
}

// Before its first frame is decoded, a picture is checked against the memory
// the run may use (given here; the system's and the process's limit in use):
// one that does not fit fails with a message saying so, and nothing is decoded.
TEST_F(ClipTest, APictureTooLargeForTheMemoryFailsBeforeDecodingWithAClearMessage)
{
    const std::string file = fw::fixtures::path("wide-12000x90.mkv");
    const uint64_t needed = fw::pictureMemoryBytes(12000, 90);
    EXPECT_EQ(needed, 12000u * 90u * 24u);
    for (const bool fits : {false, true}) {
        SCOPED_TRACE(fits);
        shown.clear();
        const fw::OpenResult r = fw::openVideo(source, file, fits ? needed : needed - 1);
        EXPECT_EQ(r.opened(), fits);
        if (fits)
            continue;
        EXPECT_EQ(r.outcome, OpenOutcome::Failed);
        EXPECT_EQ(r.message,
                  "The picture is 12000 x 90 pixels: decoding it needs about 25 MB, more than the 24 MB this run may use.");
        EXPECT_TRUE(shown.empty()) << "no frame was decoded";
        EXPECT_TRUE(clip.sourcePath.empty());
    }
}
