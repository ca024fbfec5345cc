// The animated GIF under construction: frames added one by one, then written
// as one stream, with a shared palette (Best Quality) or each frame's own.
#pragma once

#include "app/core/FrameSpool.h"
#include "app/core/GenerationHost.h"
#include "app/core/OutputChoices.h"
#include "gif/GIFImage.h"
#include "platform/imaging/Quantizer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

namespace gif {
class TStream;
}

// What the encoding of the frames may trade for size.
struct GifLook {
    int colours = 255;   // of the shared palette; one fewer than a table holds
    bool dither = true;
    int lossy = 0;       // lossy LZW strength
    // How far (in each channel) the colour a pixel already shows may be from
    // its new colour and still stay: 4 is inside the error dithering spreads
    // between neighbouring colours; more holds grain still, at its cost.
    int hold = 4;
    // Each frame of the strip gets a palette made for the pixels that change
    // in it, instead of one palette shared by all.
    bool palettePerFrame = false;
    double frameStep = 1;  // kept frames are this many frames apart (rounded down), each shown until the next
};

// A frame's delay in hundredths of a second, shown for `shownFor` frame
// delays: the delay field read as seconds (0.1 when it is no number) and
// written back, through the host, as the number it was read as.
uint16_t frameDelayCentiseconds(OutputChoices& choices, GenerationHost& host, int shownFor = 1);

// The look the output choices ask for.
GifLook chosenLook(const OutputChoices& choices);

// Thrown out of an encode when its stop check asks it to end: a run the user
// stopped leaves no file (the unfinished one is removed as it unwinds).
struct EncodeStopped {};

class GifAssembly {
public:
    // `progress`, when set, gets the engine's (stage, percent) while the
    // image is written with frames' own palettes.
    GifAssembly(const OutputChoices& choices, const GifLook& look, bool sharedPalette,
                std::function<void(int, int)> progress = {});

    // One processed frame, shown for `shownFor` frame delays: counted into
    // the shared palette and kept in the strip, or straight into the image.
    void add(const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host, int shownFor = 1);
    bool empty() const { return appended_ == 0 && strip_.empty(); }
    // Asked between frames while the image is written; true ends the write
    // by throwing EncodeStopped.
    void setStopCheck(std::function<bool()> stopCheck) { stopCheck_ = std::move(stopCheck); }

    // Writes the animation to the stream, frames streamed as they are
    // finished for the shared palette.
    void write(gif::TStream& stream, OutputChoices& choices, GenerationHost& host);
    // Writes it to path through a file that appears only once complete. False
    // when the file could not be written, with the reason, naming the file, in
    // `why`. `accept`, when given, sees the finished file's size before it
    // replaces the target and may refuse it (false, `why` left alone).
    bool save(const std::string& path, OutputChoices& choices, GenerationHost& host, std::string& why,
              const std::function<bool(uint64_t)>& accept = {});

private:
    void append(const FrameBitmap& picture, OutputChoices& choices, GenerationHost& host, int shownFor,
                bool last = false);
    void appendInPlayOrder(OutputChoices& choices, GenerationHost& host);
    void writeOwnPalettes(gif::TStream& stream);
    void writeSharedPalette(gif::TStream& stream, OutputChoices& choices, GenerationHost& host);
    void writePalettePerFrame(gif::TStream& stream, OutputChoices& choices, GenerationHost& host);
    // The strip's frame n is final: the gauge moves, Stop is heard.
    void stripFrameDone(int n, GenerationHost& host);

    gif::TGIFImage image_;
    GifLook look_;
    bool sharedPalette_;
    PlayOrder order_;
    bool spooled_;  // frames wait in the strip: for the shared palette, or to be played in another order
    std::function<void(int, int)> progress_;
    std::function<bool()> stopCheck_;
    int appended_ = 0;
    std::optional<imaging::Quantizer> palette_;  // the shared one
    FrameSpool strip_;
    std::vector<int> stripShownFor_;
    std::vector<size_t> sequence_;  // the strip's frames in play order, once writing starts
};

}  // namespace fw
