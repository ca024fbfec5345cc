// A clip shown turned or mirrored by its display matrix opens with the size
// players show, and the converter writes its pictures that way up, the same
// as FFmpeg's own turned decode.
#include "ClipFixture.h"

#include "tests/fixtures/ShownSizes.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/FfmpegConversion.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace {

// The first frame as bgr24 bytes, decoded by the ffmpeg command.
std::string ffmpegFrame(const std::string& file)
{
    return fw::test::runCommand("ffmpeg -nostdin -loglevel error -i " + fw::test::quoted(file) + fw::test::kAsOurDecoderConverts +
                                " -frames:v 1 -f rawvideo -pix_fmt bgr24 -");
}

}  // namespace

TEST_F(ClipTest, ATurnedClipOpensWithTheSizeAsShown)
{
    for (const fw::fixtures::ShownSize& c : fw::fixtures::kTurnedClips) {
        SCOPED_TRACE(c.file);
        openAndExpectShownSize(c.file, c.width, c.height, c.aspect);
        EXPECT_EQ(source.frameBitmap().width(), c.width);  // the preview
        EXPECT_EQ(source.frameBitmap().height(), c.height);
    }
}

TEST(TurnedClip, TheConverterWritesPicturesAsFfmpegShowsThem)
{
    for (const fw::fixtures::ShownSize& c : fw::fixtures::kTurnedClips) {
        SCOPED_TRACE(c.file);
        fw::test::TempDir dir;
        const fw::test::ConverterRun run =
            fw::test::runConverter("convert " + fw::test::quoted(fw::fixtures::path(c.file)) +
                                   " --end 0.5 --format bmp --yes --quiet --out-dir " + fw::test::quoted(dir.path()));
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            written.push_back(entry.path().string());
        ASSERT_EQ(written.size(), 1u);
        const std::string ours = ffmpegFrame(written[0]);
        EXPECT_EQ(ours.size(), size_t(c.width) * c.height * 3);
        EXPECT_TRUE(ours == ffmpegFrame(fw::fixtures::path(c.file)));
    }
}
