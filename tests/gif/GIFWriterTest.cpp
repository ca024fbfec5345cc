/*
 * Builds GIF images by hand, saves them to memory, a file or a failing stream, and checks the
 * result in two ways: against exact bytes at computed offsets, and by decoding with giflib as an
 * independent reader. Other tests watch what happens around the saving, such as progress reports,
 * warnings, the growth of the logical screen and the link between a frame and its control block.
 * AddPlainFrame, AddControl and AddLoop assemble the frames, and a frame given 0 colours has no
 * local table and draws on the global one.
 */
#include "GifReader.h"
#include "GifTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace fw::gif;
using namespace fw::gif::test;
using fw::Rgb;

TEST(GIFWriter, VersionFollowsExtensionsAndSortedLocalTables)
{
    struct Case {
        const char* name;
        std::function<void(TGIFImage&)> build;
        const char* version;
    };
    const Case cases[] = {
        {"one plain frame", [](TGIFImage& g) { AddPlainFrame(g, 2, 2, 2); }, "GIF87a"},
        {"control block on the last frame",
         [](TGIFImage& g) {
             AddPlainFrame(g, 2, 2, 2);
             // The first frame has no block, so the version can only come out right if the later
             // frames are looked at too.
             AddControl(AddPlainFrame(g, 2, 2, 2));
         },
         "GIF89a"},
        {"loop block only", [](TGIFImage& g) { AddLoop(AddPlainFrame(g, 2, 2, 2)); }, "GIF89a"},
        {"local table sorted by use",
         [](TGIFImage& g) { AddPlainFrame(g, 2, 2, 2).LocalColorMap.SortedByUse = true; }, "GIF89a"},
        {"sorted global table takes no part",
         [](TGIFImage& g) {
             g.GlobalColorMap().AppendColor({1, 2, 3});
             g.GlobalColorMap().AppendColor({4, 5, 6});
             g.GlobalColorMap().SortedByUse = true;
             AddPlainFrame(g, 2, 2, 0);
         },
         "GIF87a"},
        {"empty frame with a comment",
         [](TGIFImage& g) {
             AddPlainFrame(g, 2, 2, 2);
             // A frame of no size writes no image, but its comment is still written and so still
             // calls for the newer version.
             auto& f = AddPlainFrame(g, 0, 0, 0);
             f.ExtensionBlocks.Add(std::make_unique<TGIFCommentExtension>(f)).Text = "by hand";
         },
         "GIF89a"},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        c.build(image);
        const auto bytes = Save(image);
        ASSERT_GE(bytes.size(), 6u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), c.version) << c.name;
        EXPECT_EQ(bytes.back(), 0x3B) << c.name;
        EXPECT_TRUE(DecodeWithGiflib(bytes).ok) << c.name;
    }
}

// Logical screen and image descriptor packed fields, and the padding of the
// tables to a power of two, for frames without extension blocks.
TEST(GIFWriter, PackedFieldsAndTablePadding)
{
    struct Case {
        const char* name;
        int globalColors;
        bool globalSorted;
        int localColors;
        bool localSorted;
        uint8_t screenPacked;
        int globalEntries;
        uint8_t framePacked;
        int localEntries;
    };
    // In the screen byte, 0x80 marks a global table, the next three bits hold the colour depth
    // less one, 0x08 marks sorting and the low three bits give the table size as a power of two,
    // less one. So 200 sorted colours, padded to 256, give 0x80 + 0x70 + 0x08 + 7 = 0xFF. The last
    // case gives 0x80 + 0x30 + 0 = 0xB0: the depth follows the 16 local colours, the size the 2
    // global ones. In the frame byte, sorting is 0x20.
    const Case cases[] = {
        {"256 local, no global", 0, false, 256, false, 0x77, 0, 0x87, 256},
        {"256 local sorted", 0, false, 256, true, 0x77, 0, 0xA7, 256},
        {"200 global sorted", 200, true, 0, false, 0xFF, 256, 0x00, 0},
        {"200 global unsorted", 200, false, 0, false, 0xF7, 256, 0x00, 0},
        {"3 local", 0, false, 3, false, 0x11, 0, 0x81, 4},
        {"1 local", 0, false, 1, false, 0x00, 0, 0x80, 2},
        {"5 local", 0, false, 5, false, 0x22, 0, 0x82, 8},
        {"2 global", 2, false, 0, false, 0x80, 2, 0x00, 0},
        // The global size field describes the global table itself, so the
        // table a reader skips is the one written.
        {"2 global and 16 local", 2, false, 16, false, 0xB0, 2, 0x83, 16},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        for (int i = 0; i < c.globalColors; ++i)
            image.GlobalColorMap().AppendColor({uint8_t(i), 1, 2});
        image.GlobalColorMap().SortedByUse = c.globalSorted;
        TGIFSubImage& f = AddPlainFrame(image, 3, 2, c.localColors);
        f.LocalColorMap.SortedByUse = c.localSorted;
        const auto bytes = Save(image);
        ASSERT_GT(bytes.size(), 13u);
        EXPECT_EQ(bytes[10], c.screenPacked) << c.name;
        EXPECT_EQ(bytes[11], 0) << "background index";
        EXPECT_EQ(bytes[12], 0) << "aspect ratio";
        // The signature takes 6 bytes and the screen descriptor 7, then come 3 bytes for each
        // padded entry. With 256 global entries the frame starts at 13 + 768 = 781.
        const size_t descriptor = 13 + 3 * size_t(c.globalEntries);
        ASSERT_GT(bytes.size(), descriptor + 10);
        EXPECT_EQ(bytes[descriptor], 0x2C) << c.name;
        // The packed field follows the separator byte and four 16-bit values for position and
        // size.
        EXPECT_EQ(bytes[descriptor + 9], c.framePacked) << c.name;
        // The padding triplets are zero.
        for (int i = c.globalColors; i < c.globalEntries; ++i)
            EXPECT_EQ(bytes[13 + 3 * i] | bytes[14 + 3 * i] | bytes[15 + 3 * i], 0) << c.name << " entry " << i;
        const size_t local = descriptor + 10;
        for (int i = c.localColors; i < c.localEntries; ++i)
            EXPECT_EQ(bytes[local + 3 * i] | bytes[local + 3 * i + 1] | bytes[local + 3 * i + 2], 0) << c.name;
        const DecodedGif gif = DecodeWithGiflib(bytes);
        ASSERT_TRUE(gif.ok) << c.name << ": " << gif.error;
        EXPECT_EQ(gif.global.size(), size_t(c.globalEntries)) << c.name;
        // A frame without its own table counts as 0 entries, whatever colours the decoder lists
        // for it.
        EXPECT_EQ(gif.frames[0].localTable ? gif.frames[0].colors.size() : 0u, size_t(c.localEntries)) << c.name;
    }
}

TEST(GIFWriter, LoopAndControlBlocksHaveTheirExactBytes)
{
    const std::string ns = "NETSCAPE2.0";
    // Puts the fixed start of the block before the given tail: the two marker bytes, the length
    // 0x0B and the 11 characters of the identifier.
    auto loopBytes = [&](std::initializer_list<int> tail) {
        auto b = Bytes({0x21, 0xFF, 0x0B});
        const auto id = Bytes(ns);
        b.insert(b.end(), id.begin(), id.end());
        const auto t = Bytes(tail);
        b.insert(b.end(), t.begin(), t.end());
        return b;
    };
    struct Case {
        const char* name;
        std::function<void(TGIFSubImage&)> add;
        std::vector<uint8_t> bytes;
    };
    // Numbers are written low byte first: 300 is 0x012C and appears as 2C 01, and the buffer size
    // 0x01020304 as 04 03 02 01. In the control block's packed byte, transparency is 1, user input
    // is 2 and the disposal method is shifted up by two bits, so disposal 2 with transparency
    // gives 8 + 1 = 0x09.
    const Case cases[] = {
        {"loop forever", [](TGIFSubImage& f) { AddLoop(f, 0); }, loopBytes({0x03, 0x01, 0x00, 0x00, 0x00})},
        {"loop 300 times", [](TGIFSubImage& f) { AddLoop(f, 300); }, loopBytes({0x03, 0x01, 0x2C, 0x01, 0x00})},
        {"loop with buffering",
         [](TGIFSubImage& f) { AddLoop(f, 1).BufferingSize = 0x01020304; },
         loopBytes({0x03, 0x01, 0x01, 0x00, 0x05, 0x02, 0x04, 0x03, 0x02, 0x01, 0x00})},
        {"half a second", [](TGIFSubImage& f) { AddControl(f, 50); },
         Bytes({0x21, 0xF9, 0x04, 0x00, 0x32, 0x00, 0x00, 0x00})},
        {"transparent 3, restore to background, 3 s",
         [](TGIFSubImage& f) {
             auto& c = AddControl(f, 300);
             c.SetTransparentFlag(true);
             c.SetTransparentIndex(3);
             c.SetDisposalMethod(2);
         },
         Bytes({0x21, 0xF9, 0x04, 0x09, 0x2C, 0x01, 0x03, 0x00})},
        {"user input, restore previous",
         [](TGIFSubImage& f) {
             auto& c = AddControl(f);
             c.SetUserInputFlag(true);
             c.SetDisposalMethod(3);
             // The second call has to replace the first value, not merge with it. Merging 1 into 3
             // would leave 3 and a packed byte of 0x0E, where 0x06 is expected.
             c.SetDisposalMethod(1);
         },
         Bytes({0x21, 0xF9, 0x04, 0x06, 0x00, 0x00, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        // Four colours make index 3 valid. A transparent index outside the table would be stored
        // as 0 and change the expected bytes.
        TGIFSubImage& f = AddPlainFrame(image, 2, 2, 4);
        c.add(f);
        const auto bytes = Save(image);
        // Header 13, no global table: the block comes first after it.
        ASSERT_GE(bytes.size(), 13 + c.bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 13, bytes.begin() + 13 + long(c.bytes.size())), c.bytes)
            << c.name;
        EXPECT_EQ(bytes[13 + c.bytes.size()], 0x2C) << c.name << ": the frame follows its block";
        EXPECT_TRUE(DecodeWithGiflib(bytes).ok) << c.name;
    }
}

TEST(GIFWriter, EmptyFrameWritesOnlyItsBlocks)
{
    TGIFImage image;
    AddPlainFrame(image, 2, 2, 2);
    TGIFSubImage& empty = AddPlainFrame(image, 0, 0, 0);
    AddControl(empty, 7);
    const auto bytes = Save(image);
    // The final 0x3B is the file's trailer. Finding it straight after the control block shows that
    // no image descriptor or pixel data was written for the empty frame.
    const auto control = Bytes({0x21, 0xF9, 0x04, 0x00, 0x07, 0x00, 0x00, 0x00, 0x3B});
    ASSERT_GE(bytes.size(), control.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(control.size()), bytes.end()), control);
}

TEST(GIFWriter, SavingReportsProgressPerFrame)
{
    TGIFImage image;
    for (int i = 0; i < 3; ++i)
        AddPlainFrame(image, 4, 4, 2);
    ProgressLog log;
    log.Attach(image);
    Save(image);
    // The start gives 0, each of the three frames its share rounded to the nearest (33, 67, 100),
    // and the end gives 100 once more.
    EXPECT_EQ(log.Percents(), (std::vector<int>{0, 33, 67, 100, 100}));
    EXPECT_EQ(log.Stages(), (std::vector<TProgressStage>{psStarting, psRunning, psRunning, psRunning, psEnding}));
    ASSERT_EQ(log.entries.size(), 5u);
    EXPECT_EQ(log.entries[0].sender, &image);
    // The per-frame report names the frame list as its sender, while the start and end reports
    // name the image.
    EXPECT_EQ(log.entries[1].sender, &image.Frames);
    EXPECT_EQ(log.entries[4].sender, &image);
    EXPECT_FALSE(log.entries[3].redraw);
    EXPECT_TRUE(log.entries[4].redraw);
    for (const auto& e : log.entries)
        EXPECT_EQ(e.msg, "Saving...");
}

namespace {
// Accepts writes until the byte budget runs out, then throws. The exception is deliberately not a
// GIFException, so the end of the progress report is also tested for errors that come from outside
// the GIF code.
struct FailingStream : TStream {
    size_t budget;
    explicit FailingStream(size_t b) : budget(b) {}
    void Write(const void*, size_t size) override
    {
        // A write that does not fit is refused whole and leaves the budget as it was.
        if (size > budget)
            throw std::runtime_error("disk full");
        budget -= size;
    }
};
}  // namespace

TEST(GIFWriter, FailedSavesStillReportTheirEnd)
{
    struct Case {
        const char* name;
        std::function<void(TGIFImage&)> build;
        size_t streamBudget;
        std::string error;
    };
    // The first case has no frame to take a version from. In the second, a table of two colours
    // holds indices 0 and 1, so pixel value 2 is outside it. In the third, 10 bytes are fewer than
    // the 13 of the signature and screen descriptor, so the stream fails before any frame is
    // written.
    const Case cases[] = {
        {"no frames", [](TGIFImage&) {}, 1000, "Unsupported GIF version"},
        {"pixel outside the local table",
         [](TGIFImage& g) { AddPlainFrame(g, 2, 1, 2).PixelData[1] = 2; }, 1000, "Color not in color table"},
        {"stream write error", [](TGIFImage& g) { AddPlainFrame(g, 2, 1, 2); }, 10, "disk full"},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        c.build(image);
        ProgressLog log;
        log.Attach(image);
        FailingStream stream(c.streamBudget);
        try {
            image.SaveToStream(stream);
            ADD_FAILURE() << c.name << " saved";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.error) << c.name;
        }
        ASSERT_FALSE(log.entries.empty());
        EXPECT_EQ(log.entries.back().stage, psEnding) << c.name;
        // Listeners can tell a failed save from a finished one by the percentage, 0 against 100,
        // as the stage is psEnding for both.
        EXPECT_EQ(log.entries.back().percent, 0) << c.name;
    }
    TGIFImage empty;
    TMemoryStream memory;
    EXPECT_THROW(empty.SaveToStream(memory), GIFException);
    EXPECT_TRUE(memory.Bytes().empty()) << "nothing is written without a version";
}

TEST(GIFWriter, SaveToFileWritesTheStreamBytes)
{
    TGIFImage image;
    AddLoop(AddPlainFrame(image, 5, 3, 7));
    const fw::test::TempDir dir;
    const std::string path = dir.file("save.gif");
    image.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(onDisk, Save(image)) << "saving twice gives the same bytes";
    // A file that cannot be created raises an error and is not passed over in silence.
    EXPECT_THROW(image.SaveToFile("/nonexistent-folder/x.gif"), std::runtime_error);
}

TEST(GIFWriter, LogicalScreenGrowsWithWarnings)
{
    struct Case {
        const char* name;
        int screenW, screenH, left, top, w, h;
        int grownW, grownH;
        std::vector<std::string> warnings;
    };
    // A frame needs its offset plus its size: 20 + 40 = 60 grows a width of 50, and 45 + 10 = 55
    // grows a height of 50, while the other dimension keeps its value. An empty screen takes the
    // size of the first frame without any warning, and 10 + 40 = 50 just fits.
    const Case cases[] = {
        {"first frame on an empty screen", 0, 0, 0, 0, 40, 30, 40, 30, {}},
        {"fits", 50, 50, 10, 10, 40, 40, 50, 50, {}},
        {"too wide",
         50, 50, 20, 0, 40, 10, 60, 50,
         {"Image width too small for contained frames", "Image exceeds Logical Screen size"}},
        {"too high", 50, 50, 0, 45, 10, 10, 50, 55,
         {"Image height too small for contained frames", "Image exceeds Logical Screen size"}},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        image.ScreenHeader.ScreenWidth = uint16_t(c.screenW);
        image.ScreenHeader.ScreenHeight = uint16_t(c.screenH);
        std::vector<std::string> warnings;
        image.OnWarning = [&](const void* sender, int severity, const std::string& m) {
            EXPECT_EQ(sender, &image);
            EXPECT_EQ(severity, 1);
            warnings.push_back(m);
        };
        // The frame is never added to the image, so the screen has to grow from the setters alone.
        // Position is set while the frame still has no size, so the size setters bring about the
        // growth, and each warning is expected just once.
        TGIFSubImage frame(image);
        frame.SetLeft(c.left);
        frame.SetTop(c.top);
        frame.SetWidth(c.w);
        frame.SetHeight(c.h);
        EXPECT_EQ(image.ScreenHeader.ScreenWidth, c.grownW) << c.name;
        EXPECT_EQ(image.ScreenHeader.ScreenHeight, c.grownH) << c.name;
        EXPECT_EQ(warnings, c.warnings) << c.name;
        // Setting the size also sizes the pixel data, one byte per pixel.
        EXPECT_EQ(frame.PixelData.size(), size_t(c.w) * c.h);
    }
}

TEST(GIFWriter, ControlBlockKeepsTheFrameInStep)
{
    TGIFImage image;
    std::vector<std::string> warnings;
    image.OnWarning = [&](const void*, int, const std::string& m) { warnings.push_back(m); };
    TGIFSubImage& f = AddPlainFrame(image, 2, 2, 4);
    auto& first = AddControl(f);
    auto& second = AddControl(f);
    EXPECT_EQ(f.ControlExtension, &first) << "the first control block stays the frame's";
    // The table has four colours, so 3 is the last valid index and 4 the first outside it.
    first.SetTransparentIndex(4);
    EXPECT_EQ(first.TransparentIndex(), 0) << "outside the table: stored as 0";
    EXPECT_EQ(warnings, std::vector<std::string>{"Invalid color index"});
    first.SetTransparentIndex(3);
    EXPECT_EQ(first.TransparentIndex(), 3);
    first.SetTransparentFlag(true);
    EXPECT_TRUE(f.HasTransparency);
    // Removes and destroys the first block, so `first` must not be used from here on. The second
    // block is still in the list but does not take its place: the frame's pointer becomes null.
    f.ExtensionBlocks.Delete(0);
    EXPECT_FALSE(f.HasTransparency) << "destroying the transparent block ends transparency";
    EXPECT_EQ(f.ControlExtension, nullptr);
    (void)second;
}

// Hand-built frames of many shapes, tables and positions decode in giflib to
// exactly the model's pixels and colours.
TEST(GIFWriter, GiflibReadsBackEveryFrame)
{
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    TGIFImage image;
    // The global table serves the 33 x 65 shape, which has 0 colours of its own.
    for (int i = 0; i < 40; ++i)
        image.GlobalColorMap().AppendColor({uint8_t(i * 6), uint8_t(200 - i), 9});
    struct Shape { int w, h, colors, left, top; };
    // The sizes run from a single pixel to 301 x 207, whose 62307 pixels are enough to fill the
    // LZW code table of 4096 entries. Colour counts such as 3, 17 and 129 lie just off a power of
    // two, so their tables need padding.
    const Shape shapes[] = {{1, 1, 1, 0, 0},   {1, 1, 2, 3, 4},     {7, 3, 3, 1, 0},   {301, 207, 256, 0, 0},
                            {33, 65, 0, 5, 5}, {255, 2, 129, 0, 9}, {640, 9, 17, 0, 0}, {2, 700, 255, 0, 0}};
    for (const Shape& s : shapes) {
        TGIFSubImage& f = AddPlainFrame(image, s.w, s.h, s.colors, s.left, s.top);
        // Keeps every index inside the table the frame will use. Of each 291 pixels the first 97
        // are random and the other 194 climb by one every five pixels, wrapping at this limit.
        const int limit = s.colors ? s.colors : 40;
        // Runs, noise and gradients mixed, so strings of every length occur.
        for (size_t p = 0; p < f.PixelData.size(); ++p)
            f.PixelData[p] = uint8_t((p / 97) % 3 == 0 ? rng() % limit : (p / 5) % limit);
        // The delay repeats the frame's width, so the check on the decoded delay shows that each
        // control block was read with its own frame.
        AddControl(f, uint16_t(s.w));
    }
    AddLoop(image.Frames[0], 3);
    const DecodedGif gif = DecodeWithGiflib(Save(image));
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.width, image.ScreenHeader.ScreenWidth);
    EXPECT_EQ(gif.height, image.ScreenHeader.ScreenHeight);
    EXPECT_EQ(gif.loopCount, 3);
    ASSERT_EQ(gif.frames.size(), size_t(image.Frames.Count()));
    for (int i = 0; i < image.Frames.Count(); ++i) {
        const TGIFSubImage& f = image.Frames[i];
        const DecodedFrame& d = gif.frames[size_t(i)];
        EXPECT_EQ(std::make_tuple(d.left, d.top, d.width, d.height), std::make_tuple(f.Left(), f.Top(), f.Width(), f.Height()));
        EXPECT_EQ(d.pixels, f.PixelData) << "frame " << i;
        EXPECT_EQ(d.delay, f.Width());
        const TGIFColorMap& active = f.ActiveColorMap();
        // The decoded table may be longer than the model's because of padding: 3 colours come back
        // as 4, and the 40 global ones as 64. Only the model's own entries are compared.
        ASSERT_GE(d.colors.size(), size_t(active.ColorCount()));
        for (int k = 0; k < active.ColorCount(); ++k)
            EXPECT_EQ(d.colors[size_t(k)], active[k]) << "frame " << i << " colour " << k;
    }
}
