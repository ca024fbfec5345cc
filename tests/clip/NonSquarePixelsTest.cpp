// A clip of non-square samples (DVD-style anamorphic video) opens with the
// width players show it at, and the converter stretches its pictures to the
// output size in one pass, close to FFmpeg's own scale to the same size; clips
// of square samples keep their pictures.
#include "ClipFixture.h"

#include "tests/fixtures/ShownSizes.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/FfmpegConversion.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <filesystem>

namespace {

using fw::test::quoted;
using fw::test::runCommand;

using fw::fixtures::kSampleAspectClips;
using fw::fixtures::ShownSize;

// Runs `convert` on the fixture with the given options; the files written, sorted.
std::vector<std::string> convert(const std::string& file, const std::string& options, const fw::test::TempDir& dir)
{
    const fw::test::ConverterRun run = fw::test::runConverter("convert " + quoted(fw::fixtures::path(file)) + " " +
                                                              options + " --yes --quiet --out-dir " + quoted(dir.path()));
    EXPECT_EQ(run.status, 0) << options << "\n" << run.output;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        written.push_back(entry.path().string());
    std::sort(written.begin(), written.end());
    return written;
}

// The first picture of a file as rgb24 bytes, decoded (turned) by the ffmpeg
// command and passed through `filters` when given.
std::string rgbOf(const std::string& file, const std::string& filters = "")
{
    return runCommand("ffmpeg -nostdin -loglevel error -i " + quoted(file) + fw::test::kAsOurDecoderConverts + " -frames:v 1" +
                      (filters.empty() ? "" : " -vf " + filters) + " -f rawvideo -pix_fmt rgb24 -");
}

double psnr(const std::string& a, const std::string& b)
{
    double squared = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
        squared += d * d;
    }
    return squared == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (squared / double(a.size())));
}

// How the picture `ours` (width x height, rgb24) compares with the first
// picture of the fixture `file` scaled by FFmpeg with `flags`: its PSNR. With
// no flags ("Sawtooth"), the count of pixels that are not the stored one (of a
// stored picture storedW x storedH, turned) at the truncated position: one
// pass from the stored samples.
struct Likeness {
    double psnr = 0;
    int differing = 0;
};
Likeness likeness(const std::string& ours, const std::string& file, int width, int height, const char* flags,
                  int storedW, int storedH)
{
    Likeness l;
    if (!flags) {
        const std::string stored = rgbOf(fw::fixtures::path(file));
        EXPECT_EQ(stored.size(), size_t(storedW) * storedH * 3);
        if (stored.size() != size_t(storedW) * storedH * 3)
            return {0, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t from = (size_t(y * storedH / height) * storedW + size_t(x * storedW / width)) * 3;
                l.differing += ours.compare(size_t(y * width + x) * 3, 3, stored, from, 3) != 0;
            }
        return l;
    }
    const std::string reference = rgbOf(fw::fixtures::path(file), "scale=" + std::to_string(width) + ":" +
                                                                      std::to_string(height) + ":flags=" + flags);
    EXPECT_EQ(reference.size(), ours.size());
    l.psnr = reference.size() == ours.size() ? psnr(ours, reference) : 0;
    return l;
}

// Width and height of a BMP file.
std::pair<int, int> bmpSize(const std::string& path)
{
    int width = 0, height = 0;
    std::sscanf(runCommand("ffprobe -v error -show_entries stream=width,height -of csv=p=0 " + quoted(path)).c_str(),
                "%d,%d", &width, &height);
    return {width, height};
}

}  // namespace

TEST_F(ClipTest, ANonSquareSampleClipOpensWithTheShownSize)
{
    for (const ShownSize& c : kSampleAspectClips) {
        SCOPED_TRACE(c.file);
        openAndExpectShownSize(c.file, c.width, c.height, c.aspect);
        // The preview holds the stored samples and fits them as shown.
        EXPECT_EQ(source.frameBitmap().width(), c.storedW);
        EXPECT_EQ(source.frameBitmap().height(), c.storedH);
    }
}

TEST(SampleAspectClip, TheConverterStretchesAsFfmpegScales)
{
    for (const ShownSize& c : kSampleAspectClips) {
        // The shown size, and another the proportion lock derives from a
        // width, with each filter against FFmpeg's like one; "Sawtooth"
        // against the stored picture it picks its pixels from.
        const int height100 = int(std::lrint(100.0 * c.height / c.width));
        const struct {
            std::string options;
            int width, height;
            const char* flags;
            double minimumPsnr;
        } sizes[] = {{"", c.width, c.height, "lanczos", 38},
                     {"--width 100 --filter smooth", 100, height100, "bicubic:param0=1:param1=0", 35},
                     {"--width 100 --filter sawtooth", 100, height100, nullptr, 0}};
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(c.file) + " " + size.options);
            fw::test::TempDir dir;
            const std::vector<std::string> written = convert(c.file, "--end 0.1 --format bmp " + size.options, dir);
            ASSERT_EQ(written.size(), 1u);
            const std::string ours = rgbOf(written[0]);
            ASSERT_EQ(ours.size(), size_t(size.width) * size.height * 3);
            const Likeness l = likeness(ours, c.file, size.width, size.height, size.flags, c.storedW, c.storedH);
            // Squeezed pictures or a second resampling pass fall far below this.
            EXPECT_GE(l.psnr, size.minimumPsnr);
            EXPECT_EQ(l.differing, 0);
        }
    }
}

TEST(SampleAspectClip, SquareSamplesKeepTheirPictures)
{
    // Clips of square samples (lossless fixtures): the first still is FFmpeg's
    // first picture scaled alike, and a clip that states no ratio gives the same
    // bytes as one of square samples.
    const struct {
        const char* file;
        const char* options;
        int width, height;
        const char* flags;
        double minimumPsnr;
        int storedW, storedH;
    } cases[] = {
        {"turned-0.mp4", "--end 0.5", 96, 64, "lanczos", 38, 96, 64},
        {"turned-0.mp4", "--end 0.5 --width 150", 150, 100, "lanczos", 38, 96, 64},
        {"turned-0.mp4", "--end 0.5 --width 40 --filter smooth", 40, 27, "bicubic:param0=1:param1=0", 35, 96, 64},
        {"turned-0.mp4", "--end 0.5 --width 70 --height 30 --no-constrain --filter sawtooth", 70, 30, nullptr, 0, 96, 64},
        {"sar-unset.mp4", "--end 0.5", 96, 64, "lanczos", 38, 96, 64},
        {"counter-50fps-16s.mp4", "--end 0.3 --ips 10 --width 100", 100, 75, "lanczos", 38, 160, 120},
    };
    std::map<std::string, std::string> firstStills;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.options);
        fw::test::TempDir dir;
        const std::vector<std::string> written = convert(c.file, std::string(c.options) + " --format bmp", dir);
        ASSERT_FALSE(written.empty());
        for (const std::string& still : written)
            EXPECT_EQ(bmpSize(still), std::make_pair(c.width, c.height)) << still;
        const std::string ours = rgbOf(written[0]);
        ASSERT_EQ(ours.size(), size_t(c.width) * c.height * 3);
        const Likeness l = likeness(ours, c.file, c.width, c.height, c.flags, c.storedW, c.storedH);
        EXPECT_GE(l.psnr, c.minimumPsnr);
        EXPECT_EQ(l.differing, 0);
        firstStills[std::string(c.file) + c.options] = ours;
    }
    EXPECT_EQ(firstStills["sar-unset.mp4--end 0.5"], firstStills["turned-0.mp4--end 0.5"]);
}
