// Speed, reverse, bounce, the pause at the end and the crop, as the built
// converter writes them, read back by independent readers: giflib for the
// animation's frames and delays, FFmpeg for the cropped pixels. The counter
// clip's frames show their own number, so every image says which frame it is.
#include "GenerationSupport.h"

#include "app/core/PlayOrder.h"
#include "tests/fixtures/ShownSizes.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/FfmpegConversion.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

const std::string kCounter = quoted(fixture("counter-25fps-10s.mp4"));

// The frame numbers the files in `folder` show, in name order.
std::vector<int> stillFrames(const TempDir& dir)
{
    std::vector<int> shown;
    for (const std::string& name : namesIn(dir.path()))
        shown.push_back(bmpCounter(dir.file(name)));
    return shown;
}

struct Animation {
    std::vector<int> frames;  // the number each frame shows
    std::vector<int> delays;  // hundredths
};

Animation readAnimation(const std::string& path)
{
    const gif::test::DecodedGif gif = gif::test::DecodeWithGiflib(readFile(path));
    Animation a;
    const auto screens = gif::test::Composite(gif);
    for (size_t f = 0; f < screens.size(); ++f) {
        const auto& screen = screens[f];
        a.frames.push_back(counterValue([&](int x, int y) { return screen[size_t(y) * gif.width + x]; }, gif.width,
                                        gif.height));
        a.delays.push_back(gif.frames[f].delay);
    }
    return a;
}

}  // namespace

// Images are taken `speed` times as far apart in the video, and there are
// that many times fewer of them: 2 s to 6 s at 5 images per second.
TEST(PlayOrder, SpeedTakesFramesThatManyTimesAsFarApart)
{
    struct Case { const char* speed; double step; };
    for (const Case& c : {Case{"1", 5}, Case{"2", 10}, Case{"4", 20}, Case{"0.5", 2.5}}) {
        SCOPED_TRACE(c.speed);
        TempDir dir;
        const ConverterRun run = runConverter("convert " + kCounter + " --start 2 --end 6 --ips 5 --speed " + c.speed +
                                              " --format bmp --yes --quiet --out-dir " + quoted(dir.path().string()));
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<int> expected;
        for (int k = 0; 50 + k * c.step <= 150 + 1e-9; ++k)
            expected.push_back(int(std::ceil(50 + k * c.step - 1e-9)));
        EXPECT_EQ(stillFrames(dir), expected);
    }
}

// Reverse plays the strip backwards; bounce appends it backwards without its
// two end frames; the pause raises the last delay and never lowers it.
TEST(PlayOrder, ReverseBounceAndEndPauseInTheAnimation)
{
    struct Case {
        const char* options;
        std::vector<int> frames;
        int lastDelay;
    };
    const Case cases[] = {
        {"", {50, 55, 60, 65, 70, 75}, 10},
        {"--reverse", {75, 70, 65, 60, 55, 50}, 10},
        {"--bounce", {50, 55, 60, 65, 70, 75, 70, 65, 60, 55}, 10},
        {"--bounce --reverse", {75, 70, 65, 60, 55, 50, 55, 60, 65, 70}, 10},
        {"--end-pause 2", {50, 55, 60, 65, 70, 75}, 200},
        {"--end-pause 0.05", {50, 55, 60, 65, 70, 75}, 10},
        {"--bounce --end-pause 1.5 --colors windows256", {50, 55, 60, 65, 70, 75, 70, 65, 60, 55}, 150},
        {"--reverse --colors mono", {75, 70, 65, 60, 55, 50}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        const std::string gif = dir.file("out.gif");
        const ConverterRun run = runConverter("convert " + kCounter + " --start 2 --end 3 --ips 5 --delay 0.1 " +
                                              c.options + " --yes --quiet -o " + quoted(gif));
        ASSERT_EQ(run.status, 0) << run.output;
        const Animation a = readAnimation(gif);
        EXPECT_EQ(a.frames, c.frames);
        ASSERT_EQ(a.delays.size(), c.frames.size());
        for (size_t f = 0; f + 1 < a.delays.size(); ++f)
            EXPECT_EQ(a.delays[f], 10) << "frame " << f;
        EXPECT_EQ(a.delays.back(), c.lastDelay);
    }
}

// Reversed stills are numbered from the last image.
TEST(PlayOrder, ReversedStillsAreNumberedFromTheEnd)
{
    TempDir dir;
    const ConverterRun run = runConverter("convert " + kCounter + " --start 2 --end 3 --ips 5 --reverse --format bmp --yes "
                                          "--quiet --out-dir " + quoted(dir.path().string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stillFrames(dir), (std::vector<int>{75, 70, 65, 60, 55, 50}));
}

// The crop keeps exactly the pixels of its rectangle in the picture as shown
// (turned, mirrored), the same as FFmpeg's crop of its own turned decode; a
// given size then applies to the cropped picture.
TEST(PlayOrder, CropKeepsExactlyThePixelsFfmpegCrops)
{
    const auto bgr = [](const std::string& file, const std::string& filter) {
        return runCommand("ffmpeg -nostdin -loglevel error -i " + quoted(file) + kAsOurDecoderConverts + " -frames:v 1 -vf " + filter +
                          " -f rawvideo -pix_fmt bgr24 -");
    };
    for (const fixtures::ShownSize& c : fixtures::kTurnedClips) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const ConverterRun run = runConverter("convert " + quoted(fixture(c.file)) + " --end 0.1 --crop 40x30+10+20 "
                                              "--format bmp --yes --quiet --out-dir " + quoted(dir.path().string()));
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> written = namesIn(dir.path());
        ASSERT_EQ(written.size(), 1u);
        const std::string ours = bgr(dir.file(written[0]), "null");
        EXPECT_EQ(ours.size(), size_t(40 * 30 * 3));
        EXPECT_TRUE(ours == bgr(fixture(c.file), "crop=40:30:10:20"));
    }
    TempDir dir;
    const ConverterRun run = runConverter("convert " + quoted(fixture("turned-0.mp4")) + " --end 0.1 --crop 40x30+10+20 "
                                          "--width 80 --format bmp --yes --quiet --out-dir " + quoted(dir.path().string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const BmpPicture picture(dir.file(namesIn(dir.path()).at(0)));
    EXPECT_EQ(picture.width, 80);
    EXPECT_EQ(picture.height, 60);  // the crop's proportion
}

// Each mistake is named and nothing is written.
TEST(PlayOrder, BadValuesAreRefusedAndWriteNothing)
{
    struct Case { const char* options; int status; const char* message; };
    const Case cases[] = {
        {"--speed 5", 2, "(0.25 to 4)"},
        {"--speed 0.2", 2, "(0.25 to 4)"},
        {"--speed fast", 2, "(0.25 to 4)"},
        {"--end-pause -1", 2, "(seconds, 0 to 655.35)"},
        {"--crop 10x10+5", 2, "(WxH+X+Y"},
        {"--crop 10x10-5+5", 2, "(WxH+X+Y"},
        {"--crop 1x10+0+0", 2, "at least 2 x 2"},
        {"--crop 100x10+0+0", 1, "lies outside the picture (96 x 64)"},
        {"--crop 40x40+0+30", 1, "lies outside the picture (96 x 64)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        const ConverterRun run = runConverter("convert " + quoted(fixture("turned-0.mp4")) + " " + c.options +
                                              " --yes --quiet --out-dir " + quoted(dir.path().string()));
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_TRUE(namesIn(dir.path()).empty());
    }
}
