#include "platform/decoder/FfmpegDecoder.h"

#include "tests/fixtures/CounterClip.h"
#include "tests/support/FfmpegConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using fw::kNoTimeUs;
using fw::FfmpegDecoder;
using fw::fixtures::counterValue;
using fw::fixtures::path;

namespace {

class Decoder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dec.LoadLibraries(std::string(FW_BIN_DIR) + "/LibAV")) << dec.LastError(); }

    // Decodes the next picture and returns the number it shows (-1 on failure).
    int nextCounter()
    {
        if (!dec.DecodeNextFrame() || !dec.CopyPicture(picture))
            return -1;
        return counterValue(picture);
    }

    FfmpegDecoder dec;
    fw::FrameBitmap picture;
};

TEST_F(Decoder, ReportsTheFactsOfEachClip)
{
    struct Case {
        const char* file;
        int width, height, rateNum, rateDen;
        int64_t durationUs;
    };
    const Case cases[] = {
        {"counter-25fps-10s.mp4", 160, 120, 25, 1, 10000000},
        {"counter-25fps-10.04s.mp4", 160, 120, 25, 1, 10040000},
        {"counter-30000-1001fps.mp4", 160, 120, 30000, 1001, 2002000},
        {"counter-60fps.mp4", 160, 120, 60, 1, 1000000},
        {"rate-half.mp4", 160, 120, 1, 2, 8000000},
        {"size-640x480.mp4", 640, 480, 25, 1, 200000},
        {"size-1280x720.mp4", 1280, 720, 25, 1, 200000},
        {"size-480x640.mp4", 480, 640, 25, 1, 200000},
        {"size-720x360.mp4", 720, 360, 25, 1, 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(dec.OpenFile(path(c.file))) << dec.LastError();
        fw::TFileStreamInfo file;
        fw::TVideoStreamInfo video;
        ASSERT_TRUE(dec.GetFileStreamInfo(file));
        ASSERT_TRUE(dec.GetVideoStreamInfo(video));
        EXPECT_EQ(file.duration, c.durationUs);
        EXPECT_EQ(video.width, c.width);
        EXPECT_EQ(video.height, c.height);
        EXPECT_EQ(video.frameRateNum, c.rateNum);
        EXPECT_EQ(video.frameRateDen, c.rateDen);
        EXPECT_EQ(video.codecName, "h264");
        EXPECT_EQ(dec.VideoStreamCount(), 1);
    }
}

TEST_F(Decoder, RefusesWhatIsNotAVideoWithoutCrashing)
{
    ASSERT_TRUE(dec.OpenFile(path("counter-25fps-10s.mp4")));
    for (const char* file : {"text.avi", "empty.avi", "audio-only.m4a", "no-such-file.avi"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(dec.OpenFile(path(file)));
        EXPECT_FALSE(dec.LastError().empty());
        // The previous file is gone: nothing reads as open.
        EXPECT_EQ(dec.VideoStreamCount(), 0);
        fw::TVideoStreamInfo video;
        EXPECT_FALSE(dec.GetVideoStreamInfo(video));
        EXPECT_EQ(video.width, -1);
        EXPECT_EQ(video.height, -1);
        EXPECT_EQ(video.frameRateNum, -1);
        EXPECT_FALSE(dec.DecodeNextFrame());
        EXPECT_FALSE(dec.Seek(0, 0));
        EXPECT_FALSE(dec.CopyPicture(picture));
    }
}

TEST_F(Decoder, AStreamWithoutDurationOpensAndSaysSo)
{
    ASSERT_TRUE(dec.OpenFile(path("no-duration.h264"))) << dec.LastError();
    fw::TFileStreamInfo file;
    ASSERT_TRUE(dec.GetFileStreamInfo(file));
    EXPECT_EQ(file.duration, -1);
    EXPECT_TRUE(dec.DecodeNextFrame());
    EXPECT_TRUE(dec.CopyPicture(picture));
}

TEST_F(Decoder, DecodesEveryFrameInOrderThenStops)
{
    ASSERT_TRUE(dec.OpenFile(path("counter-25fps-10s.mp4")));
    EXPECT_FALSE(dec.PictureReady());
    EXPECT_FALSE(dec.CopyPicture(picture));
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(nextCounter(), i);
        EXPECT_EQ(dec.FramePtsUs(), i * 40000);
        EXPECT_FALSE(dec.EndOfStream());
    }
    EXPECT_FALSE(dec.DecodeNextFrame());
    EXPECT_TRUE(dec.EndOfStream());
    EXPECT_FALSE(dec.PictureReady());
    EXPECT_FALSE(dec.DecodeNextFrame());  // and stays at the end
}

// Released while a run makes its palette, the codec opens again when next
// wanted: reading goes on at the picture it would have handed out next,
// after a read, after a seek and at the end, in every container.
TEST_F(Decoder, ReadingGoesOnAfterTheCodecIsReleased)
{
    struct Case {
        const char* file;
        int64_t seekUs;
        int framesRead;  // before the release; 0: released right after the seek
    };
    const Case cases[] = {
        {"counter-25fps-10s.mp4", 0, 3},      {"counter-25fps-10s.mp4", 5530000, 3},
        {"counter-25fps-10s.mp4", 5530000, 0}, {"counter-25fps-16s.ts", 7010000, 3},
        {"counter-25fps-16s.vob", 7010000, 3}, {"counter-25fps-16s.vob", 7010000, 0},
        {"counter-30000-1001fps.mp4", 1000000, 3}, {"counter-24-then-60fps.mkv", 6010000, 3},
        {"counter-24-then-60fps.mkv", 6010000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.seekUs) + ", " +
                     std::to_string(c.framesRead) + " read");
        ASSERT_TRUE(dec.OpenFile(path(c.file))) << dec.LastError();
        ASSERT_TRUE(dec.Seek(0, c.seekUs));
        int last = -1;
        for (int i = 0; i < c.framesRead; ++i)
            last = nextCounter();
        const int expected = c.framesRead > 0 ? last + 1 : nextCounter();
        if (c.framesRead == 0) {
            ASSERT_TRUE(dec.Seek(0, c.seekUs));
        }
        dec.ReleaseCodec();
        EXPECT_FALSE(dec.PictureReady());
        EXPECT_EQ(nextCounter(), expected);
        EXPECT_EQ(nextCounter(), expected + 1);
        // Released again, a seek goes where it says.
        ASSERT_TRUE(dec.Seek(0, 1000000));
        const int atOneSecond = nextCounter();
        dec.ReleaseCodec();
        ASSERT_TRUE(dec.Seek(0, 1000000)) << dec.LastError();
        EXPECT_EQ(nextCounter(), atOneSecond);
    }
    // At the end it stays at the end; the facts keep the codec's name.
    ASSERT_TRUE(dec.OpenFile(path("counter-25fps-10s.mp4")));
    ASSERT_TRUE(dec.Seek(0, 9960000));
    EXPECT_EQ(nextCounter(), 249);
    EXPECT_FALSE(dec.DecodeNextFrame());
    dec.ReleaseCodec();
    EXPECT_FALSE(dec.DecodeNextFrame());
    EXPECT_TRUE(dec.EndOfStream());
    fw::TVideoStreamInfo info;
    ASSERT_TRUE(dec.GetVideoStreamInfo(info));
    EXPECT_EQ(info.codecName, "h264");
}

// Pictures a reader has no use for are passed over undecoded where that is
// safe: every picture it needs still comes, whole and in order, after a seek
// too, whatever the container; on the clip with B-frames, fewer are decoded.
TEST_F(Decoder, PassesOverOnlyThePicturesNoOneNeeds)
{
    // Images due every 0.3 s: a picture is needed when one falls due after
    // the picture before it and by its own time.
    constexpr int64_t kStepUs = 300000;
    const auto dueSince = [](int64_t us) { return us >= 0 ? us / kStepUs : -((-us + kStepUs - 1) / kStepUs); };
    const auto needed = [&](int64_t beforeUs, int64_t atUs) { return dueSince(atUs) > dueSince(beforeUs); };
    struct Picture {
        int64_t us;
        int counter;
    };
    const auto readAll = [&](int64_t fromUs) {
        std::vector<Picture> all;
        EXPECT_TRUE(dec.Seek(0, fromUs)) << dec.LastError();
        while (dec.DecodeNextFrame() && dec.CopyPicture(picture))
            all.push_back({dec.FramePtsUs(), counterValue(picture)});
        return all;
    };
    struct Case {
        const char* file;
        int64_t fromUs;
        bool passesOver;  // has pictures that no other is decoded from
    };
    const Case cases[] = {
        {"counter-25fps-10s.mp4", 0, true},         {"counter-25fps-10s.mp4", 5530000, true},
        {"counter-25fps-16s.ts", 7010000, false},   {"counter-25fps-16s.vob", 7010000, false},
        {"counter-24-then-60fps.mkv", 3000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.fromUs));
        ASSERT_TRUE(dec.OpenFile(path(c.file))) << dec.LastError();
        const std::vector<Picture> every = readAll(c.fromUs);
        ASSERT_GT(every.size(), 20u);
        dec.SetPictureNeed(needed);
        const std::vector<Picture> passed = readAll(c.fromUs);
        dec.SetPictureNeed({});
        size_t at = 0;
        for (size_t i = 0; i < every.size(); ++i) {
            const bool wanted = i > 0 && needed(every[i - 1].us, every[i].us);
            if (at < passed.size() && passed[at].us == every[i].us) {
                EXPECT_EQ(passed[at].counter, every[i].counter) << "at " << every[i].us;
                ++at;
            } else {
                EXPECT_FALSE(wanted) << "the picture at " << every[i].us << " was passed over";
            }
        }
        EXPECT_EQ(at, passed.size()) << "pictures out of order or not of the clip";
        if (c.passesOver) {
            EXPECT_LT(passed.size(), every.size() * 3 / 4);
        }
    }
}

TEST_F(Decoder, SeekStartsReadingAtTheTarget)
{
    ASSERT_TRUE(dec.OpenFile(path("counter-25fps-10s.mp4")));
    struct Case {
        int64_t targetUs;
        int firstFrame;
    };
    // Key frames are one second apart: the targets fall on them, between
    // them, near them, and outside the clip.
    const Case cases[] = {
        {5000000, 125}, {5520000, 138}, {5530000, 138}, {5500000, 137}, {9960000, 249},
        {1000, 0},      {0, 0},         {-3000000, 0},  {3999999, 100}, {40000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetUs);
        ASSERT_TRUE(dec.Seek(0, c.targetUs)) << dec.LastError();
        EXPECT_EQ(dec.FramePtsUs(), kNoTimeUs);
        EXPECT_FALSE(dec.PictureReady());
        EXPECT_FALSE(dec.EndOfStream());
        EXPECT_EQ(nextCounter(), c.firstFrame);
        EXPECT_EQ(dec.FramePtsUs(), c.firstFrame * 40000);
        EXPECT_EQ(nextCounter(), c.firstFrame + 1 < 250 ? c.firstFrame + 1 : -1);
    }
    // Past the end: the seek runs into it.
    ASSERT_TRUE(dec.Seek(0, 30000000));
    EXPECT_TRUE(dec.EndOfStream());
    EXPECT_FALSE(dec.DecodeNextFrame());
    // And back again.
    ASSERT_TRUE(dec.Seek(0, 0));
    EXPECT_FALSE(dec.EndOfStream());
    EXPECT_EQ(nextCounter(), 0);
}

TEST_F(Decoder, ATruncatedFileEndsEarlyAndCleanly)
{
    ASSERT_TRUE(dec.OpenFile(path("truncated.mp4"))) << dec.LastError();
    int count = 0;
    while (dec.DecodeNextFrame()) {
        ASSERT_TRUE(dec.CopyPicture(picture));
        ++count;
    }
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 250);
    // Seeking into the missing half ends at once, too.
    dec.Seek(0, 9000000);
    EXPECT_FALSE(dec.DecodeNextFrame());
}

TEST_F(Decoder, CopiesPicturesAt32And24Bits)
{
    ASSERT_TRUE(dec.OpenFile(path("counter-25fps-10s.mp4")));
    ASSERT_TRUE(dec.Seek(0, 4000000));
    ASSERT_TRUE(dec.DecodeNextFrame());  // frame 100: bits 2, 5 and 6
    for (int bits : {32, 24}) {
        SCOPED_TRACE(bits);
        dec.SetOutputBitsPixel(bits);
        fw::FrameBitmap out(7, 3, 8);  // whatever it was, it takes the video's shape
        ASSERT_TRUE(dec.CopyPicture(out));
        EXPECT_EQ(out.width(), 160);
        EXPECT_EQ(out.height(), 120);
        EXPECT_EQ(out.bitsPerPixel(), bits);
        EXPECT_EQ(counterValue(out), 100);
        // Video levels 16 and 235 become full black and white.
        const fw::Color white = out.colorAt(80, 30), black = out.colorAt(80, 6);
        EXPECT_GE(fw::colorG(white), 250);
        EXPECT_LE(fw::colorG(black), 5);
        if (bits == 32) {
            EXPECT_EQ(out.scanLine(0)[3], 255);  // opaque
        }
    }
}

// Our pictures against FFmpeg's own command-line decode of the same frame.
TEST_F(Decoder, ColoursMatchTheFfmpegCommandLine)
{
    const std::string file = path("sample.mp4");
    const std::string cmd = "ffmpeg -nostdin -loglevel error -i '" + file + "'" + fw::test::kAsOurDecoderConverts +
                            " -frames:v 1 -f rawvideo -pix_fmt bgra -";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> reference(640 * 360 * 4);
    const size_t got = fread(reference.data(), 1, reference.size(), pipe);
    pclose(pipe);
    ASSERT_EQ(got, reference.size());

    ASSERT_TRUE(dec.OpenFile(file));
    ASSERT_TRUE(dec.DecodeNextFrame());
    ASSERT_TRUE(dec.CopyPicture(picture));
    ASSERT_EQ(picture.width(), 640);
    ASSERT_EQ(picture.height(), 360);
    double total = 0;
    int worst = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640 * 4; ++x) {
            if (x % 4 == 3)
                continue;
            const int d = std::abs(int(picture.scanLine(y)[x]) - int(reference[size_t(y) * 640 * 4 + x]));
            total += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(total / (640 * 360 * 3), 2.0);
    EXPECT_LT(worst, 40);
}

TEST_F(Decoder, EachOpenReplacesTheLastFile)
{
    ASSERT_TRUE(dec.OpenFile(path("size-1280x720.mp4")));
    ASSERT_TRUE(dec.DecodeNextFrame());
    ASSERT_TRUE(dec.OpenFile(path("counter-25fps-10s.mp4")));
    EXPECT_FALSE(dec.PictureReady());
    fw::TVideoStreamInfo video;
    ASSERT_TRUE(dec.GetVideoStreamInfo(video));
    EXPECT_EQ(video.width, 160);
    EXPECT_EQ(nextCounter(), 0);
    EXPECT_EQ(picture.width(), 160);
}

}  // namespace

namespace {

TEST_F(Decoder, OpensLocalFilesWhateverTheirName)
{
    namespace fs = std::filesystem;
    const fw::test::TempDir scratch;
    const fs::path& dir = scratch.path();
    // Looks like FFmpeg's protocol syntax; it is just a file here.
    fs::copy_file(path("size-640x480.mp4"), dir / "concat:a.mp4|b.mp4");
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const bool opened = dec.OpenFile("concat:a.mp4|b.mp4");
    fs::current_path(before);
    EXPECT_TRUE(opened) << dec.LastError();
    fw::TVideoStreamInfo video;
    dec.GetVideoStreamInfo(video);
    EXPECT_EQ(video.width, 640);
}

}  // namespace
