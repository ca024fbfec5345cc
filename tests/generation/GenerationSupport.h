// A clip opened and grabbed for real, and a message box answered from a script.
#pragma once

#include "app/core/ClipState.h"
#include "app/core/FrameGrabber.h"
#include "app/core/FrameList.h"
#include "app/core/Generation.h"
#include "app/core/OpenVideo.h"
#include "app/core/VideoSource.h"
#include "platform/decoder/FfmpegDecoder.h"
#include "tests/gif/GifReader.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fw::test {

inline std::string fixture(const std::string& name) { return std::string(FW_FIXTURE_DIR) + "/" + name; }

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every question is recorded; mode-2 questions take the next scripted answer
// (Ok when the script has run out), the finish question takes `finish`.
class ScriptedHost : public QuietHost {
public:
    struct Question {
        int mode;
        std::string text, hint;
    };
    std::deque<SureAnswer> answers;
    SureAnswer finish;  // Cancel-like by default: no folder opened
    std::vector<Question> asked;
    std::vector<std::string> openedFolders;
    std::vector<std::string> delayTexts;
    std::function<void(int)> onGaugeValue;
    int gaugeMaximum = 0;

    SureAnswer ask(int mode, const std::string& text, const std::string& hint) override
    {
        asked.push_back({mode, text, hint});
        if (mode == 0)
            return finish;
        if (mode == 1 || answers.empty())
            return {true, false, false};
        SureAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void gaugeRange(int, int maximum) override { gaugeMaximum = maximum; }
    void gaugeValue(int value) override
    {
        if (onGaugeValue)
            onGaugeValue(value);
    }
    void delayTextChanged(const std::string& text) override { delayTexts.push_back(text); }
    void openFolder(const std::string& folder) override { openedFolders.push_back(folder); }

    int questions(int mode) const
    {
        int n = 0;
        for (const Question& q : asked)
            n += q.mode == mode;
        return n;
    }
};

inline constexpr SureAnswer kOk{true, false, false};
inline constexpr SureAnswer kYesAll{true, true, false};
inline constexpr SureAnswer kNo{false, false, false};
inline constexpr SureAnswer kCancel{false, false, true};

// A fixture copied into a temporary folder under a name of the test's
// choosing, opened, and grabbed over a range.
struct GrabbedClip {
    TempDir dir;
    FfmpegDecoder decoder;
    ClipState clip;
    VideoSource source{decoder, clip};
    FrameList frames;

    GrabbedClip(const std::string& fixtureName, const std::string& copyName, double startS, double endS,
                double imagesPerSecond)
    {
        const std::string path = dir.file(copyName);
        std::filesystem::copy_file(fixture(fixtureName), path);
        clip.appDir = std::string(FW_BIN_DIR) + "/";
        opened = openVideo(source, path).opened();
        clip.rangeStartUs = int64_t(startS * 1e6);
        clip.rangeEndUs = int64_t(endS * 1e6);
        clip.imagesPerSecond = imagesPerSecond;
        if (opened)
            grabFrames(source, frames, kStripHeight);
    }

    GenerationSummary generate(GenerationHost& host, OutputChoices& choices)
    {
        OutputGenerator generator(decoder, clip, frames, host);
        return generator.generateOutput(choices);
    }

    bool opened = false;
};

// The number a counter clip's frame shows: ten bands from the top, white = 1.
inline int counterValue(const std::function<uint32_t(int x, int y)>& colorAt, int width, int height)
{
    int value = 0;
    for (int bit = 0; bit < 10; ++bit) {
        const uint32_t c = colorAt(width / 2, (2 * bit + 1) * height / 20);
        const int luma = (int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255)) / 3;
        if (luma > 128)
            value |= 1 << bit;
    }
    return value;
}

// A 24-bit BMP read back: its size and its pixels; width 0 when it is not one.
struct BmpPicture {
    std::vector<uint8_t> b;
    int offset = 0, width = 0, height = 0, stride = 0;

    explicit BmpPicture(const std::string& path) : b(readFile(path))
    {
        if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24)
            return;
        offset = int(u32(10));
        width = int(u32(18));
        height = int(u32(22));
        stride = (width * 3 + 3) & ~3;
        if (b.size() < size_t(offset) + size_t(stride) * size_t(height))
            width = height = 0;
    }
    uint32_t u32(size_t at) const { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; }
    uint32_t colorAt(int x, int y) const
    {
        const size_t at = size_t(offset) + size_t(height - 1 - y) * size_t(stride) + size_t(x) * 3;
        return makeColor(b[at + 2], b[at + 1], b[at]);
    }
    // The counter shown in the w x h rectangle at (left, top).
    int counter(int left, int top, int w, int h) const
    {
        return counterValue([&](int x, int y) { return colorAt(left + x, top + y); }, w, h);
    }
};

// The frame number shown by a 24-bit BMP of a counter clip.
inline int bmpCounter(const std::string& path)
{
    const BmpPicture picture(path);
    return picture.width ? picture.counter(0, 0, picture.width, picture.height) : -1;
}

// Writes the range as BMP stills into `folder` (under the clip's temporary
// folder) and returns the frame each shows; `feed`, when given, supplies the frames.
inline std::vector<int> writtenFrames(GrabbedClip& g, FrameList& frames, FrameFeed* feed, const std::string& folder)
{
    std::filesystem::create_directory(g.dir.file(folder));
    ScriptedHost host;
    OutputChoices choices;
    choices.format = OutputFormat::Bmp;
    choices.toFolder = true;
    choices.folder = g.dir.file(folder);
    OutputGenerator generator(g.decoder, g.clip, frames, host);
    if (feed)
        generator.setFrameFeed(*feed);
    std::vector<int> shown;
    for (const std::string& file : generator.generateOutput(choices).written)
        shown.push_back(bmpCounter(file));
    return shown;
}

}  // namespace fw::test
