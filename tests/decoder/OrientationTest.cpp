// Pictures come out turned and mirrored as the stream's display matrix says,
// as FFmpeg's own command line shows them (it turns them by default).
#include "platform/decoder/FfmpegDecoder.h"

#include "tests/fixtures/CounterClip.h"
#include "tests/fixtures/ShownSizes.h"
#include "tests/support/FfmpegConversion.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fw::fixtures::kSampleAspectClips;
using fw::fixtures::kTurnedClips;
using fw::fixtures::path;
using fw::fixtures::ShownSize;

void openAndExpectFacts(fw::FfmpegDecoder& dec, const char* file, int width, int height, float aspect)
{
    ASSERT_TRUE(dec.OpenFile(path(file))) << dec.LastError();
    fw::TVideoStreamInfo info;
    ASSERT_TRUE(dec.GetVideoStreamInfo(info));
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_FLOAT_EQ(info.displayAspect, aspect);
}

// The picture holds the same bytes as FFmpeg's command line decodes (and turns) first.
void expectFfmpegsFirstPicture(const fw::FrameBitmap& picture, const char* file)
{
    const int bits = picture.bitsPerPixel();
    const std::string reference = fw::test::runCommand(
        "ffmpeg -nostdin -loglevel error -i " + fw::test::quoted(path(file)) + fw::test::kAsOurDecoderConverts +
        " -frames:v 1 -f rawvideo -pix_fmt " +
        (bits == 24 ? "bgr24" : "bgra") + " -");
    const size_t rowBytes = size_t(picture.width()) * size_t(bits / 8);
    ASSERT_EQ(reference.size(), rowBytes * size_t(picture.height()));
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        differing += std::memcmp(picture.scanLine(y), reference.data() + size_t(y) * rowBytes, rowBytes) != 0;
    EXPECT_EQ(differing, 0) << "rows differ";
}

TEST(Orientation, PicturesAndSizesAreAsFfmpegShowsThem)
{
    fw::FfmpegDecoder dec;
    ASSERT_TRUE(dec.LoadLibraries(std::string(FW_BIN_DIR) + "/LibAV")) << dec.LastError();
    for (const ShownSize& c : kTurnedClips) {
        SCOPED_TRACE(c.file);
        openAndExpectFacts(dec, c.file, c.width, c.height, c.ratio);
        ASSERT_TRUE(dec.DecodeNextFrame());
        for (int bits : {24, 32}) {
            SCOPED_TRACE(bits);
            dec.SetOutputBitsPixel(bits);
            fw::FrameBitmap picture;
            ASSERT_TRUE(dec.CopyPicture(picture));
            ASSERT_EQ(picture.width(), c.width);
            ASSERT_EQ(picture.height(), c.height);
            expectFfmpegsFirstPicture(picture, c.file);
        }
    }
}

}  // namespace

// Non-square samples: the facts give the width players show (stretched to an
// even number), the pictures stay as stored for the one resampling that
// brings them to the output size.
TEST(SampleAspect, FactsGiveTheShownWidthPicturesKeepTheStoredSamples)
{
    fw::FfmpegDecoder dec;
    ASSERT_TRUE(dec.LoadLibraries(std::string(FW_BIN_DIR) + "/LibAV")) << dec.LastError();
    dec.SetOutputBitsPixel(24);
    for (const ShownSize& c : kSampleAspectClips) {
        SCOPED_TRACE(c.file);
        openAndExpectFacts(dec, c.file, c.width, c.height, c.ratio);
        ASSERT_TRUE(dec.DecodeNextFrame());
        fw::FrameBitmap picture;
        ASSERT_TRUE(dec.CopyPicture(picture));
        ASSERT_EQ(picture.width(), c.storedW);
        ASSERT_EQ(picture.height(), c.storedH);
        expectFfmpegsFirstPicture(picture, c.file);  // turned, not scaled
    }
}
