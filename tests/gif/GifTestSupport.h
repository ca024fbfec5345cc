// Small builders shared by the engine's tests.
#pragma once

#include "gif/GIFImage.h"
#include "gif/GIFStream.h"

#include <string>
#include <vector>

namespace fw::gif::test {

// Appends a frame of the given size at (left, top) with a local table of
// `colors` distinct colours (none: the frame uses the global table).
inline TGIFSubImage& AddPlainFrame(TGIFImage& image, int width, int height, int colors, int left = 0, int top = 0)
{
    auto frame = std::make_unique<TGIFSubImage>(image);
    frame->SetLeft(left);
    frame->SetTop(top);
    frame->SetWidth(width);
    frame->SetHeight(height);
    // Red equals i, so up to 256 colours are distinct even though the blue byte wraps: i = 40
    // gives 40, 215 and 280 - 256 = 24.
    for (int i = 0; i < colors; ++i)
        frame->LocalColorMap.AppendColor({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    // The image owns the frame from here on; the reference is looked up by the index AddFrame
    // returns because the local pointer has been moved from.
    return image.Frames[image.AddFrame(std::move(frame))];
}

inline TGIFGraphicControlExtension& AddControl(TGIFSubImage& frame, uint16_t delay = 0)
{
    // The block belongs to the frame's list, and the caller gets a reference through which to set
    // further flags.
    auto& c = frame.ExtensionBlocks.Add(std::make_unique<TGIFGraphicControlExtension>(frame));
    c.DelayCentiseconds = delay;
    return c;
}

inline TGIFAppExtNSLoop& AddLoop(TGIFSubImage& frame, uint16_t count = 0)
{
    auto& l = frame.ExtensionBlocks.Add(std::make_unique<TGIFAppExtNSLoop>(frame));
    l.LoopCount = count;
    return l;
}

inline std::vector<uint8_t> Save(TGIFImage& image)
{
    TMemoryStream s;
    image.SaveToStream(s);
    return s.Bytes();
}

// Takes ints so that tests can list literals without casts; each keeps only its low eight bits, so
// 256 becomes 0.
inline std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Whether `part` occurs in `whole`.
inline bool Contains(const std::vector<uint8_t>& whole, const std::vector<uint8_t>& part)
{
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// Records progress reports in the order they arrive, so a test can compare the whole sequence at
// once.
struct ProgressLog {
    struct Entry {
        // Kept only to compare identity with the image's address.
        const void* sender;
        TProgressStage stage;
        int percent;
        bool redraw;
        std::string msg;
    };
    std::vector<Entry> entries;
    void Attach(TGIFImage& image)
    {
        // The handler holds a pointer to this log, so the log must neither move nor die while the
        // image can still report. The rectangle is not recorded.
        image.OnProgress = [this](const void* s, TProgressStage st, int p, bool r, const TRect&,
                                  const std::string& m) { entries.push_back({s, st, p, r, m}); };
    }
    std::vector<int> Percents() const
    {
        std::vector<int> out;
        for (const Entry& e : entries)
            out.push_back(e.percent);
        return out;
    }
    std::vector<TProgressStage> Stages() const
    {
        std::vector<TProgressStage> out;
        for (const Entry& e : entries)
            out.push_back(e.stage);
        return out;
    }
};

}  // namespace fw::gif::test
