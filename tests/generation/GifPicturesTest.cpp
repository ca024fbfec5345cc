// Fitting judges settings by the images a viewer would see: read back with
// giflib and drawn over one another as the test reader composites them,
// cropped and transparent images included; broken bytes give no images.
#include "app/core/GifPictures.h"

#include "GenerationSupport.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace fw::test;
using fw::gif::test::Composite;
using fw::gif::test::DecodeWithGiflib;
using fw::gif::test::DecodedGif;
using fw::gif::test::Unpainted;

TEST(GifPictures, ShowsWhatAViewerShowsAndNothingOfBrokenBytes)
{
    // The lossy animation's images after the first are cropped and mostly transparent.
    GrabbedClip clip{"testcard-20s.mp4", "card.mp4", 0, 1, 10};
    ASSERT_TRUE(clip.opened);
    ScriptedHost host;
    OutputChoices choices;
    choices.lossy = 80;
    clip.generate(host, choices);
    const std::vector<uint8_t> bytes = readFile(clip.dir.file("card.gif"));
    const DecodedGif gif = DecodeWithGiflib(bytes);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_GT(gif.frames.size(), 2u);
    bool transparent = false;
    for (const auto& frame : gif.frames)
        transparent |= frame.transparent >= 0 && (frame.width < gif.width || frame.height < gif.height);
    ASSERT_TRUE(transparent) << "the fixture must show cropped, transparent images";

    const std::vector<FrameBitmap> shown = shownPictures(bytes);
    const auto screens = Composite(gif);
    ASSERT_EQ(shown.size(), screens.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i].width(), gif.width);
        ASSERT_EQ(shown[i].height(), gif.height);
        int differing = 0;
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x) {
                const uint32_t expected = screens[i][size_t(y) * gif.width + x];
                differing += expected != Unpainted && expected != shown[i].colorAt(x, y);
            }
        EXPECT_EQ(differing, 0) << "image " << i;
    }

    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    for (const auto& broken : {cut, std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}, std::vector<uint8_t>{}})
        EXPECT_TRUE(shownPictures(broken).empty()) << broken.size() << " bytes";
}
