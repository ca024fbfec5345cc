// Decoded pictures of every common layout, converted to 24 and 32 bits, against
// FFmpeg's own decode and conversion of the same frames, every byte compared,
// the right edge included. The widths meet every remainder modulo 64, which is
// where vectorised converters go wrong (short rows, writes past the end).
#include "platform/decoder/FfmpegDecoder.h"

#include "tests/support/FfmpegConversion.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using fw::test::quoted;

struct Size {
    int width, height;
};

// Widths 2 + 17 i: 17 is prime to 64, so 64 of them meet every remainder
// modulo 64, odd and even; then the widest. Heights are small and mostly even
// (the fast paths want them even), a few odd.
std::vector<Size> sizes()
{
    std::vector<Size> all;
    for (int i = 0; i < 64; ++i)
        all.push_back({2 + 17 * i, i % 4 == 3 ? 3 + 2 * (i % 3) : 2 + 2 * (i % 3)});
    all.push_back({1100, 4});
    return all;
}

std::string clipName(size_t i) { return "clip" + std::to_string(i) + ".mkv"; }
std::string referenceName(size_t i, int bits) { return "ref" + std::to_string(i) + "." + std::to_string(bits); }

constexpr int kFrames = 2;

bool run(const std::string& command) { return std::system((command + " 2>&1").c_str()) == 0; }

// One ffmpeg run makes every clip: lossless (FFV1) in `pixelFormat`, from a
// moving colour pattern cut to the size (any width, odd ones too).
bool makeClips(const fw::test::TempDir& dir, const std::vector<Size>& all, const std::string& pixelFormat)
{
    std::string inputs, outputs;
    for (size_t i = 0; i < all.size(); ++i) {
        const Size s = all[i];
        inputs += " -f lavfi -i testsrc2=s=" + std::to_string(s.width + 1) + "x" + std::to_string(s.height + 1) +
                  ":r=25,format=rgb24,crop=" + std::to_string(s.width) + ":" + std::to_string(s.height) + ":0:0";
        outputs += " -map " + std::to_string(i) + " -frames:v " + std::to_string(kFrames) + " -c:v ffv1 -pix_fmt " +
                   pixelFormat + " " + quoted(dir.file(clipName(i)));
    }
    return run("ffmpeg -nostdin -hide_banner -loglevel error -y" + inputs + outputs);
}

// One ffmpeg run decodes every clip to raw BGR and BGRA.
bool decodeWithFfmpeg(const fw::test::TempDir& dir, size_t count)
{
    std::string inputs, outputs;
    for (size_t i = 0; i < count; ++i) {
        inputs += " -i " + quoted(dir.file(clipName(i)));
        for (int bits : {24, 32})
            outputs += " -map " + std::to_string(i) + ":v" + fw::test::kAsOurDecoderConverts + " -f rawvideo -pix_fmt " + (bits == 24 ? "bgr24" : "bgra") +
                       " " + quoted(dir.file(referenceName(i, bits)));
    }
    return run("ffmpeg -nostdin -hide_banner -loglevel error -y" + inputs + outputs);
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The differences between our picture and the reference's frame; empty when equal.
std::string differences(const fw::FrameBitmap& ours, const uint8_t* reference)
{
    const int bytes = ours.bitsPerPixel() / 8;
    const size_t rowBytes = size_t(ours.width()) * size_t(bytes);
    int differing = 0, firstX = -1, firstY = -1, lastColumn = -1;
    for (int y = 0; y < ours.height(); ++y)
        for (size_t b = 0; b < rowBytes; ++b)
            if (ours.scanLine(y)[b] != reference[size_t(y) * rowBytes + b]) {
                if (differing++ == 0) {
                    firstX = int(b) / bytes;
                    firstY = y;
                }
                lastColumn = std::max(lastColumn, int(b) / bytes);
            }
    if (differing == 0)
        return "";
    return std::to_string(differing) + " bytes differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + "), the rightmost in column " + std::to_string(lastColumn);
}

class PictureConversion : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(dec.LoadLibraries(std::string(FW_BIN_DIR) + "/LibAV")) << dec.LastError(); }

    fw::FfmpegDecoder dec;
    fw::test::TempDir dir;
};

TEST_P(PictureConversion, MatchesFfmpegAtEverySizeAndDepth)
{
    const std::vector<Size> all = sizes();
    ASSERT_TRUE(makeClips(dir, all, GetParam()));
    ASSERT_TRUE(decodeWithFfmpeg(dir, all.size()));

    for (size_t i = 0; i < all.size(); ++i) {
        const Size s = all[i];
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        const std::vector<uint8_t> references[2] = {readFile(dir.file(referenceName(i, 24))),
                                                    readFile(dir.file(referenceName(i, 32)))};
        ASSERT_TRUE(dec.OpenFile(dir.file(clipName(i)))) << dec.LastError();
        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_TRUE(dec.DecodeNextFrame()) << dec.LastError();
            for (int bits : {24, 32}) {
                SCOPED_TRACE(std::to_string(bits) + " bits, frame " + std::to_string(frame));
                const std::vector<uint8_t>& reference = references[bits / 32];
                const size_t frameBytes = size_t(s.width) * size_t(s.height) * size_t(bits / 8);
                ASSERT_EQ(reference.size(), frameBytes * kFrames);
                dec.SetOutputBitsPixel(bits);
                fw::FrameBitmap picture;
                ASSERT_TRUE(dec.CopyPicture(picture)) << dec.LastError();
                ASSERT_EQ(picture.width(), s.width);
                ASSERT_EQ(picture.height(), s.height);
                ASSERT_EQ(picture.bitsPerPixel(), bits);
                EXPECT_EQ(differences(picture, reference.data() + frameBytes * size_t(frame)), "");
            }
        }
    }
}

// 4:2:0, 4:2:2 and 4:4:4 at 8 bits, 4:2:0 at 10 bits, grey and RGB.
INSTANTIATE_TEST_SUITE_P(Layouts, PictureConversion,
                         testing::Values("yuv420p", "yuv422p", "yuv444p", "yuv420p10le", "gray", "bgr0"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
