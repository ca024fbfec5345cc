#include "GenerationSupport.h"

#include "app/core/Effects.h"
#include "app/core/GifAssembly.h"
#include "app/core/OutputResize.h"
#include "app/core/SamplingRule.h"
#include "tests/support/FfmpegConversion.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <filesystem>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

gif::test::DecodedGif decodeFile(const std::string& path) { return gif::test::DecodeWithGiflib(readFile(path)); }

// FFmpeg's reading of the file: the number of frames it decodes.
int ffmpegFrameCount(const std::string& path)
{
    const std::string out = runCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                       "stream=nb_read_frames -of csv=p=0 " + quoted(path));
    return out.empty() ? -1 : std::stoi(out);
}

}  // namespace

TEST(AnimatedGif, FramesDelaysAndLoopAsChosenReadByGiflibAndFfmpeg)
{
    GrabbedClip g("counter-25fps-30s.mp4", "clip.mp4", 10, 20, 1);
    ASSERT_EQ(g.frames.shownFrameCount, 11);
    struct Case { int cycle; int loopCount; const char* delay; int centiseconds; const char* rewritten; int reduction; };
    for (const Case c : {Case{0, 0, "0.1", 10, "0.1", 2}, Case{1, 4, "0.05", 5, "0.05", 6},
                         Case{2, 1, "0", 0, "0", 4}, Case{3, -1, "", 10, "0.1", 0}, Case{3, -1, "", 10, "0.1", 2},
                         Case{0, 0, ".50", 50, "0.5", 2},
                         Case{0, 0, "abc", 10, "0.1", 2}}) {
        ScriptedHost host;
        host.answers = {kOk};
        OutputChoices choices;
        choices.cycle = c.cycle;
        choices.loopSetting = loopSettingForCycle(c.cycle);
        choices.delayText = c.delay;
        choices.colorReduction = c.reduction;
        choices.dither = false;
        const GenerationSummary summary = g.generate(host, choices);
        const std::string path = g.dir.file("clip.gif");
        ASSERT_EQ(summary.written, std::vector<std::string>{path});
        EXPECT_EQ(choices.delayText, c.rewritten);

        const auto gif = decodeFile(path);
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_EQ(gif.frames.size(), 11u) << c.delay;
        EXPECT_EQ(gif.loopCount, c.loopCount) << "cycle " << c.cycle;
        for (const auto& f : gif.frames)
            EXPECT_EQ(f.delay, c.centiseconds) << c.delay;
        EXPECT_EQ(ffmpegFrameCount(path), 11);

        // The frames are the ones the grab marked, in order.
        const auto screens = gif::test::Composite(gif);
        for (size_t i = 0; i < screens.size(); ++i) {
            const int value = counterValue([&](int x, int y) { return screens[i][size_t(y * gif.width + x)]; },
                                           gif.width, gif.height);
            EXPECT_EQ(value, 250 + 25 * int(i)) << "frame " << i;
        }
    }
}

TEST(AnimatedGif, OverwriteNoLeavesNoGifAndAsksNoMore)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 4, 1);
    const std::string path = g.dir.file("clip.gif");
    std::ofstream(path) << "old";
    {
        ScriptedHost host;
        host.answers = {kNo};
        OutputChoices choices;
        const GenerationSummary summary = g.generate(host, choices);
        EXPECT_TRUE(summary.written.empty());
        EXPECT_EQ(readFile(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(host.questions(2), 1);
        EXPECT_EQ(host.questions(0), 0);
    }
    {
        ScriptedHost host;
        host.answers = {kOk};
        OutputChoices choices;
        const GenerationSummary summary = g.generate(host, choices);
        EXPECT_EQ(summary.written.size(), 1u);
        EXPECT_EQ(host.questions(2), 1);  // Ok: no more questions in that run
        EXPECT_EQ(decodeFile(path).frames.size(), 5u);
    }
}

TEST(AnimatedGif, RunWithNoFrameInRangeSavesNothing)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 4, 1);
    for (FrameRecord& r : g.frames.records)
        r.inRange = false;
    ScriptedHost host;
    OutputChoices choices;
    const GenerationSummary summary = g.generate(host, choices);
    EXPECT_TRUE(summary.written.empty());
    EXPECT_FALSE(fs::exists(g.dir.file("clip.gif")));
    EXPECT_EQ(host.questions(0), 0);
    EXPECT_TRUE(host.asked.empty());
}

TEST(AnimatedGif, BestQualityFramesShareOnePaletteOfAtMost256Colours)
{
    GrabbedClip g("sample.mp4", "sample.mp4", 0, 2, 5);
    g.clip.outputWidth = 160;
    g.clip.outputHeight = 90;
    for (const bool dither : {true, false}) {
        ScriptedHost host;
        host.answers = {kOk};
        OutputChoices choices;  // "Best Quality (slowest)"
        choices.dither = dither;
        g.generate(host, choices);
        const auto gif = decodeFile(g.dir.file("sample.gif"));
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_GE(gif.frames.size(), 8u);
        // The first frame carries the whole palette; every frame shows only its colours.
        std::set<uint32_t> palette;
        for (const Rgb& c : gif.frames[0].colors)
            palette.insert(makeColor(c.r, c.g, c.b));
        EXPECT_LE(gif.frames[0].colors.size(), 256u);
        EXPECT_GT(palette.size(), 64u);
        std::set<uint32_t> used;
        for (size_t i = 0; i < gif.frames.size(); ++i)
            for (uint8_t index : gif.frames[i].pixels)
                if (int(index) != gif.frames[i].transparent) {
                    const Rgb c = gif.frames[i].colors[index];
                    used.insert(makeColor(c.r, c.g, c.b));
                    ASSERT_TRUE(palette.count(makeColor(c.r, c.g, c.b))) << "frame " << i;
                }
        EXPECT_GT(used.size(), 64u);
        // Frames that repeat their predecessor are kept small by transparency.
        EXPECT_GE(std::count_if(gif.frames.begin(), gif.frames.end(), [](const auto& f) { return f.transparent >= 0; }),
                  1);
    }
}

namespace {

// Every taken frame is the same smooth gradient, far more colours than a
// palette holds, its lower half a copy of its upper half.
class GradientFeed : public FrameFeed {
public:
    bool moveTo(int64_t) override { return true; }
    void processed(int64_t, FrameBitmap& out) override
    {
        out.resize(400, 60, 24);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const int row = y % 30;
                out.setPixel(x, y, makeColor(uint8_t(x * 255 / 399), uint8_t(row * 255 / 29),
                                             uint8_t(64 + (x + 4 * row) / 4)));
            }
    }
};

}  // namespace

TEST(AnimatedGif, BestQualityWithoutDitherColorShowsNoDitheringPatternOnAGradient)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 1, 4);
    ASSERT_GE(g.frames.shownFrameCount, 3);
    GradientFeed gradient;
    int alternations[2] = {0, 0};
    for (const bool dither : {false, true}) {
        ScriptedHost host;
        host.answers = {kOk};
        OutputChoices choices;
        choices.dither = dither;
        OutputGenerator generator(g.decoder, g.clip, g.frames, host);
        generator.setFrameFeed(gradient);
        ASSERT_EQ(generator.generateOutput(choices).written.size(), 1u);
        const auto gif = decodeFile(g.dir.file("clip.gif"));
        ASSERT_TRUE(gif.ok) << gif.error;
        const auto screen = gif::test::Composite(gif).front();
        auto at = [&](int x, int y) { return screen[size_t(y * gif.width + x)]; };
        // The pattern of dithering: a pixel unlike both its neighbours, which are alike.
        bool halvesAlike = true;
        for (int y = 0; y < gif.height; ++y)
            for (int x = 1; x + 1 < gif.width; ++x) {
                alternations[dither] += at(x - 1, y) == at(x + 1, y) && at(x, y) != at(x - 1, y);
                halvesAlike = halvesAlike && (y < 30 || at(x, y) == at(x, y - 30));
            }
        // Without dithering each colour has its one answer: the halves come out alike.
        if (!dither) {
            EXPECT_TRUE(halvesAlike);
        }
    }
    const int pixels = 400 * 60;
    EXPECT_LT(alternations[0], pixels / 200);
    EXPECT_GT(alternations[1], pixels / 20);
}

namespace {

int distance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16}) {
        const int c = int((a >> shift) & 255) - int((b >> shift) & 255);
        d += c * c;
    }
    return d;
}

// Four bands of colour whose pixels wobble by up to 3 a channel from frame
// to frame (as decoded video does), with a 20 x 20 black square moving right.
class WobblingBandsFeed : public FrameFeed {
public:
    bool moveTo(int64_t) override { return true; }
    void processed(int64_t record, FrameBitmap& out) override
    {
        out.resize(200, 100, 24);
        const int square = 10 + 30 * int(record);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const int wobble = int((uint32_t(x * 7919 + y * 104729 + int(record) * 1299709) * 2654435761u) >> 30) - 2;
                auto channel = [&](int v) { return uint8_t(std::clamp(v + wobble, 0, 255)); };
                const bool inSquare = x >= square && x < square + 20 && y >= 40 && y < 60;
                const int band = x / 50;
                out.setPixel(x, y, inSquare ? 0 : makeColor(channel(60 + 40 * band), channel(200 - 50 * band), channel(128)));
            }
    }
};

// After the first, each frame holds little more than where the square was
// and is, the rest transparent, and what is shown stays near the source.
void expectOnlyTheSquareRewritten(const std::string& path, WobblingBandsFeed& feed)
{
    const auto gif = decodeFile(path);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_GE(gif.frames.size(), 3u);
    const auto screens = gif::test::Composite(gif);
    for (size_t i = 1; i < gif.frames.size(); ++i) {
        SCOPED_TRACE(i);
        // The square moves 30 pixels: old and new place span 50 x 20.
        EXPECT_LE(gif.frames[i].width * gif.frames[i].height, 60 * 30);
        FrameBitmap source;
        feed.processed(int64_t(i), source);
        double squared = 0;
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x)
                squared += distance(screens[i][size_t(y * gif.width + x)], source.pixel(x, y)) / 3.0;
        EXPECT_GT(10 * std::log10(255.0 * 255.0 / (squared / (gif.width * gif.height))), 30.0);
    }
}

}  // namespace

// Pixels that change by less than the palette can tell stay as they were.
TEST(AnimatedGif, BestQualityWritesOnlyWhatChangedBeyondTheDitheringError)
{
    GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 1, 4);
    ASSERT_GE(g.frames.shownFrameCount, 3);
    WobblingBandsFeed feed;
    ScriptedHost host;
    host.answers = {kOk};
    OutputChoices choices;  // "Best Quality (slowest)", dithered
    OutputGenerator generator(g.decoder, g.clip, g.frames, host);
    generator.setFrameFeed(feed);
    ASSERT_EQ(generator.generateOutput(choices).written.size(), 1u);
    expectOnlyTheSquareRewritten(g.dir.file("clip.gif"), feed);
}

// The same with a palette for each frame, made for what changes in it (as
// fitting under a size encodes grainy video), dithered or not.
TEST(AnimatedGif, APaletteForEachFrameAlsoWritesOnlyWhatChanged)
{
    for (const bool dither : {true, false}) {
        SCOPED_TRACE(dither ? "dithered" : "plain");
        TempDir dir;
        WobblingBandsFeed feed;
        ScriptedHost host;
        OutputChoices choices;
        GifLook look;
        look.dither = dither;
        look.palettePerFrame = true;
        GifAssembly gif(choices, look, true);
        for (int64_t i = 0; i < 4; ++i) {
            FrameBitmap picture;
            feed.processed(i, picture);
            gif.add(picture, choices, host);
        }
        std::string why;
        ASSERT_TRUE(gif.save(dir.file("clip.gif"), choices, host, why)) << why;
        expectOnlyTheSquareRewritten(dir.file("clip.gif"), feed);
    }
}

namespace {

// FFmpeg's own decoding and scaling of `frameNumbers` of a clip, as 0x00RRGGBB pixels.
std::vector<std::vector<uint32_t>> ffmpegFrames(const std::string& path, const std::vector<int>& frameNumbers, int width,
                                                int height)
{
    std::string select;
    for (int n : frameNumbers)
        select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(n) + ")";
    const std::string raw =
        runCommand("ffmpeg -nostdin -v error -i " + quoted(path) + kAsOurDecoderConverts + " -vf 'select=" + select +
                   ",scale=" + std::to_string(width) + ":" + std::to_string(height) + "' -vsync passthrough -f rawvideo -pix_fmt rgb24 -");
    std::vector<std::vector<uint32_t>> frames;
    const size_t frameBytes = size_t(width) * size_t(height) * 3;
    for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes) {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint32_t(uint8_t(raw[at + 3 * i])) << 16 | uint32_t(uint8_t(raw[at + 3 * i + 1])) << 8 |
                        uint8_t(raw[at + 3 * i + 2]);
        frames.push_back(std::move(pixels));
    }
    return frames;
}

// The fixed palettes' lookup measures by the sum of channel differences and
// answers a whole 5-bit colour cell as it answered the cell's first colour.
// Two colours of a cell lie at most 3 x 7 apart, so the answer is at most
// twice that further than the nearest entry.
int channelSum(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16})
        d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d;
}

// The 20 colours of the Windows system palette.
const std::vector<uint32_t> kWindows20 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

// How close each colour reduction stays to the source frames, as FFmpeg decodes
// and scales them; and, for the fixed palettes, that each pixel takes the
// palette's nearest entry to the frame our resize made (the web cube: its step).
TEST(AnimatedGif, FramesMatchTheSourceWithinEachReductionsBound)
{
    GrabbedClip g("sample.mp4", "sample.mp4", 0, 2, 2);
    const int width = 320, height = 180;
    g.clip.outputWidth = width;
    g.clip.outputHeight = height;
    ASSERT_GE(g.frames.shownFrameCount, 4);

    // The frames the grab took, decoded again: their numbers and our resize of them.
    std::vector<int> frameNumbers;
    std::vector<FrameBitmap> resized;
    {
        RangeFeed feed(g.decoder, g.clip);
        for (size_t record = 0; record < g.frames.records.size(); ++record) {
            if (!g.frames.records[record].inRange)
                continue;
            ASSERT_TRUE(feed.moveTo(int64_t(record)));
            FrameBitmap picture;
            g.decoder.CopyPicture(picture);
            resizeToOutput(picture, g.clip);
            resized.push_back(picture);
            frameNumbers.push_back(int(std::lrint(double(g.decoder.FramePtsUs()) * 25 / 1e6)));
        }
    }
    const auto reference = ffmpegFrames(g.dir.file("sample.mp4"), frameNumbers, width, height);
    ASSERT_EQ(reference.size(), resized.size());

    // Bounds in dB against FFmpeg's frames, which the default sharpening filter
    // keeps a few dB off even before colour reduction. The greyscale and black-and-white
    // reductions, which go by brightness, are measured against the grey of the
    // source; the four greys take the nearest colour, so saturated colours land
    // far from their brightness. The bounds alone would pass a flat grey picture:
    // each fixed palette's pixels are checked one by one too.
    enum class Pixels { Free, WebCube, NearestOf, BlackOrWhite };
    struct Case { int reduction; bool dither; bool grey; Pixels pixels; double minimumPsnr; std::vector<uint32_t> palette; };
    const Case cases[] = {
        {0, true, false, Pixels::Free, 26, {}},
        {0, false, false, Pixels::Free, 26, {}},
        {1, false, false, Pixels::NearestOf, 25, {}},  // the halftone palette: taken from the file
        {2, false, false, Pixels::WebCube, 23.5, {}},
        {2, true, false, Pixels::Free, 25, {}},
        {3, false, true, Pixels::Free, 40, {}},
        {4, false, false, Pixels::NearestOf, 21.5, kWindows20},
        {5, false, false, Pixels::NearestOf, 4, {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF}},
        {6, false, true, Pixels::BlackOrWhite, 8, {0x000000, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(kColorReductionItems[size_t(c.reduction)]) + (c.dither ? " dithered" : "");
        SCOPED_TRACE(name);
        ScriptedHost host;
        host.answers = {kOk};
        OutputChoices choices;
        choices.colorReduction = c.reduction;
        choices.dither = c.dither;
        g.generate(host, choices);
        const auto gif = decodeFile(g.dir.file("sample.gif"));
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_EQ(gif.frames.size(), reference.size());
        const auto screens = gif::test::Composite(gif);

        std::vector<uint32_t> written;
        for (const auto& f : gif.frames)
            for (size_t i = 0; i < f.colors.size(); ++i)
                if (int(i) != f.transparent)
                    written.push_back(makeColor(f.colors[i].r, f.colors[i].g, f.colors[i].b));
        const std::vector<uint32_t>& palette = c.palette.empty() ? written : c.palette;
        if (!c.palette.empty()) {
            std::set<uint32_t> outside;
            for (uint32_t colour : written)
                if (std::find(palette.begin(), palette.end(), colour) == palette.end())
                    outside.insert(colour);
            EXPECT_EQ(outside, std::set<uint32_t>{}) << "colours not in the palette";
        }
        double squared = 0;
        size_t samples = 0, notNearest = 0;
        for (size_t i = 0; i < screens.size(); ++i)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t a = screens[i][size_t(y * gif.width + x)];
                    uint32_t b = reference[i][size_t(y * width + x)];
                    const uint32_t source = resized[i].colorAt(x, y) & 0xFFFFFF;
                    if (c.pixels == Pixels::WebCube) {
                        // The web cube's own rule: a channel steps up at 48, 99, 150, 201 and 252.
                        uint32_t expected = 0;
                        for (int shift : {0, 8, 16})
                            expected |= uint32_t(51 * ((int((source >> shift) & 255) + 3) / 51)) << shift;
                        if (a != expected && notNearest++ < 3)
                            std::printf("    source %06x got %06x, not %06x\n", source, a, expected);
                    } else if (c.pixels == Pixels::NearestOf) {
                        int best = INT32_MAX;
                        for (uint32_t entry : palette)
                            best = std::min(best, channelSum(source, entry));
                        if (channelSum(source, a) > best + 42 && notNearest++ < 3)
                            std::printf("    source %06x got %06x (%d, nearest %d)\n", source, a, channelSum(source, a),
                                        best);
                    } else if (c.pixels == Pixels::BlackOrWhite) {
                        // White where the weighted brightness passes 127 x 256: mid grey (128) is white.
                        const int brightness = 77 * colorR(source) + 150 * colorG(source) + 29 * colorB(source);
                        const uint32_t expected = brightness > 127 * 256 ? 0xFFFFFF : 0x000000;
                        if (a != expected && notNearest++ < 3)
                            std::printf("    source %06x got %06x, not %06x\n", source, a, expected);
                    }
                    if (c.grey) {
                        const uint8_t luma = uint8_t((77 * colorR(b) + 150 * colorG(b) + 29 * colorB(b)) >> 8);
                        b = makeColor(luma, luma, luma);
                    }
                    squared += distance(a, b);
                    samples += 3;
                }
        EXPECT_EQ(notNearest, 0u) << "pixels not given the palette's nearest entry";
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / double(samples)));
        EXPECT_GE(psnr, c.minimumPsnr);
        std::printf("  %-33s PSNR %.1f dB against ffmpeg\n", name.c_str(), psnr);
    }
}

// The GIF is written as its frames are finished; a write that fails on the way
// leaves neither a partial file nor a spoilt earlier one.
TEST(AnimatedGif, WriteFailingMidwayKeepsTheEarlierFileAndLeavesNoOther)
{
    for (const int reduction : {0, 2}) {
        GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 8, 5);
        const std::string target = g.dir.file("clip.gif");
        std::ofstream(target) << "earlier";
        ScriptedHost host;
        host.answers = {kOk};
        OutputChoices choices;
        choices.format = OutputFormat::AnimatedGif;
        choices.colorReduction = reduction;

        // Files past 4 KB cannot grow: the write fails part way.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const GenerationSummary summary = g.generate(host, choices);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_TRUE(summary.written.empty()) << reduction;
        ASSERT_EQ(summary.failures.size(), 1u) << reduction;
        EXPECT_NE(summary.failures[0].find(target), std::string::npos) << summary.failures[0];
        EXPECT_EQ(readFile(target), (std::vector<uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'})) << reduction;
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(g.dir.path()))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"clip.gif", "clip.mp4"})) << reduction;
    }
}
