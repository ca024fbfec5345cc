// Lossy coding: the stream stays a valid GIF for other readers, every pixel
// they show lies within the strength's colour bound of the pixel given, the
// transparent index is never traded, and stronger settings make smaller files.
#include "gif/GIFImage.h"
#include "gif/LZWEncoder.h"

#include "GifReader.h"
#include "GifTestSupport.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

using namespace fw;
using namespace fw::gif;
using namespace fw::gif::test;

namespace {

constexpr int W = 96, H = 64;
constexpr int TransparentIndex = 0;

// A ramp of near colours, so a strength has neighbours to choose from.
Rgb rampColor(int i)
{
    // Neighbouring indices differ by 1 in red and blue and by at most 1 in green, so one step is a
    // distance of no more than the square root of 3, about 1.73.
    return {uint8_t(i), uint8_t(64 + i / 2), uint8_t(255 - i)};
}

// A gradient with grain: strings rarely repeat exactly, often nearly. Some
// pixels are transparent.
std::vector<uint8_t> grainyGradient()
{
    // The fixed seed gives every strength the same picture, which the size comparison depends on.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-10, 10);
    std::vector<uint8_t> px(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Marks 8 by 8 tiles along diagonals, one tile in five, so that opaque strings keep
            // running into transparent pixels.
            const bool hole = (x / 8 + y / 8) % 5 == 0;
            // The lower bound of 1 keeps grain from turning an opaque pixel into the transparent
            // index: at x = 8, y = 0 a grain of -10 gives -2, which becomes 1.
            px[size_t(y) * W + x] = hole ? TransparentIndex : uint8_t(std::clamp(x + y * 2 + grain(random), 1, 255));
        }
    return px;
}

std::vector<uint8_t> saveWithStrength(int strength, const std::vector<uint8_t>& pixels)
{
    TGIFImage image;
    image.LossyStrength = strength;
    // Asks for no generated colours, so the ramp added next starts at index 0 and pixel values are
    // ramp positions.
    TGIFSubImage& frame = AddPlainFrame(image, W, H, 0);
    for (int i = 0; i < 256; ++i)
        frame.LocalColorMap.AppendColor(rampColor(i));
    frame.PixelData = pixels;
    TGIFGraphicControlExtension& control = AddControl(frame);
    control.SetTransparentFlag(true);
    control.SetTransparentIndex(TransparentIndex);
    // The frame has its own transparency flag besides the one in the control block, and both are
    // set here.
    frame.HasTransparency = true;
    return Save(image);
}

double distance(const Rgb& a, const Rgb& b)
{
    // The bytes widen to int before subtracting, so negative differences are kept; the largest
    // sum, 195075, fits easily.
    return std::sqrt(double((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
}

// The picture FFmpeg decodes from a GIF file, as RGBA bytes.
std::vector<uint8_t> decodeWithFfmpeg(const std::string& path)
{
    // Writes one frame as bare pixels to standard output, four bytes each and without a header, so
    // the length alone shows whether a whole picture came back.
    const std::string raw = fw::test::runCommand("ffmpeg -v error -i " + fw::test::quoted(path) +
                                                 " -frames:v 1 -f rawvideo -pix_fmt rgba -");
    return {raw.begin(), raw.end()};
}

// Gives the test its strength; the values are listed where the suite is instantiated.
class LossyStrength : public testing::TestWithParam<int> {};

TEST_P(LossyStrength, GiflibAndFfmpegShowEveryPixelWithinTheBound)
{
    const int strength = GetParam();
    const std::vector<uint8_t> pixels = grainyGradient();
    const std::vector<uint8_t> bytes = saveWithStrength(strength, pixels);
    const double bound = LossyColorBound(strength);

    const DecodedGif gif = DecodeWithGiflib(bytes);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 1u);
    const DecodedFrame& frame = gif.frames[0];
    // Must stop the test on a mismatch, as the loop below indexes both vectors by the same i.
    ASSERT_EQ(frame.pixels.size(), pixels.size());
    double worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Transparency has to survive exactly in both directions: a hole stays a hole, and an
        // opaque pixel must not become one however near the colours are.
        if (pixels[i] == TransparentIndex) {
            ASSERT_EQ(frame.pixels[i], TransparentIndex) << "pixel " << i;
            continue;
        }
        ASSERT_NE(frame.pixels[i], TransparentIndex) << "pixel " << i;
        // Compares colours rather than indices, because a lossy stream may show a different index
        // as long as its colour is near enough.
        worst = std::max(worst, distance(frame.colors[frame.pixels[i]], rampColor(pixels[i])));
    }
    // The small allowance absorbs floating-point rounding in the distance.
    EXPECT_LE(worst, bound + 1e-9);
    if (strength == 0) {
        EXPECT_EQ(worst, 0.0);
    }

    fw::test::TempDir dir;
    const std::string path = dir.file("lossy.gif");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // FFmpeg opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::vector<uint8_t> rgba = decodeWithFfmpeg(path);
    ASSERT_EQ(rgba.size(), pixels.size() * 4) << "FFmpeg could not decode the file";
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == TransparentIndex) {
            // Only alpha counts here; the colour bytes of a transparent pixel are not compared.
            EXPECT_EQ(rgba[4 * i + 3], 0) << "pixel " << i;
            continue;
        }
        const Rgb shown{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
        ASSERT_LE(distance(shown, rampColor(pixels[i])), bound + 1e-9) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Strengths, LossyStrength, testing::Values(0, 10, 40, 80, 140, 200));

TEST(LossyLZW, StrongerSettingsMakeSmallerFiles)
{
    const std::vector<uint8_t> pixels = grainyGradient();
    // Starts from the exact coding, so even the weakest strength listed must already save bytes;
    // each later one must beat the one before it.
    size_t before = saveWithStrength(0, pixels).size();
    for (int strength : {20, 60, 120, 200}) {
        const size_t size = saveWithStrength(strength, pixels).size();
        EXPECT_LT(size, before) << "strength " << strength;
        before = size;
    }
}

TEST(LossyLZW, PicturesWithoutNearColoursAreCodedExactly)
{
    // Two colours far apart: no strength may trade one for the other.
    TGIFImage exact, lossy;
    // Only this image gets a strength; the other keeps its default. Black and white lie about
    // 441.7 apart, the greatest distance two colours can have.
    lossy.LossyStrength = MaxLossyStrength;
    std::vector<std::vector<uint8_t>> files;
    for (TGIFImage* image : {&exact, &lossy}) {
        TGIFSubImage& frame = AddPlainFrame(*image, W, H, 0);
        frame.LocalColorMap.AppendColor({0, 0, 0});
        frame.LocalColorMap.AppendColor({255, 255, 255});
        // Seeded anew for each image so that both get identical pixels; otherwise the files would
        // differ whatever the strength did.
        std::mt19937 random(3);
        for (uint8_t& p : frame.PixelData)
            p = uint8_t(random() & 1);
        files.push_back(Save(*image));
    }
    EXPECT_EQ(files[0], files[1]);
}

}  // namespace
