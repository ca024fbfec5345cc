// Fitting the animated GIF under a file-size limit: a ladder of ever cheaper
// encodings, sizes predicted by trial encodes of a sample of the frames, and
// the written file checked against the limit before it replaces anything.
#pragma once

#include "app/core/FrameSpool.h"
#include "app/core/GenerationHost.h"
#include "app/core/GifAssembly.h"
#include "app/core/OutputChoices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace fw {

// "800K", "800KB", "8M", "8MB", "2.5 MB" or plain bytes; K and M are 1000 and
// 1000000, the smaller reading of each, so a limit given either way is kept.
std::optional<uint64_t> parseSizeLimit(const std::string& text);
// "1.93 MB", "800 KB", "512 bytes".
std::string sizeText(uint64_t bytes);

// One step of the ladder: the picture size and what the encoding trades.
struct FitNotch {
    int width = 0, height = 0;
    GifLook look;
};

// The cheapest a ladder goes: no narrower than this, no fewer images per
// second, colours or strength than these (unless the choices start below).
inline constexpr int kFitSmallestWidth = 64;
inline constexpr double kFitFewestImagesPerSecond = 2;
inline constexpr int kFitFewestColours = 16;

// From the chosen settings (first) down to the cheapest, narrowing early:
// the ladder for limits no encoding step at the chosen width meets. Colours
// are a step only with a shared palette.
std::vector<FitNotch> fittingLadder(int width, int height, double imagesPerSecond, const GifLook& chosen,
                                    bool sharedPalette);
// The widths a clip is tried at before the encoding's every step has been
// taken: the chosen width (first) and narrower ones down to about half.
std::vector<int> fittingWidths(int width);
// Which of the encoding's knobs a ladder turns first after the gentle steps:
// lossy coding in turns with colours held longer, or fewer colours.
enum class FitOrder { LossyFirst, ColoursFirst };
// From the chosen settings (first) to the cheapest again, through the
// picture narrowed to one of fittingWidths (unless it is the chosen width)
// and every encoding step at that width in the order given, then narrower
// and slower in turns. Every notch keeps the chosen look's palettes (one
// shared, or one for each frame).
std::vector<FitNotch> narrowedLadder(int width, int height, double imagesPerSecond, const GifLook& chosen,
                                     bool sharedPalette, int narrowedWidth, FitOrder order);

// "400 x 225, 8 images per second, lossy 40" and, where they changed,
// the colours held, the colours and dithering.
std::string notchText(const FitNotch& notch, double imagesPerSecond, const GifLook& chosen);

// The processed frames of a run, encoded at the notches of a ladder chosen
// for the limit: of the orders of encoding steps, then of the widths down to
// half, the one whose first notch predicted to fit shows the sample closest
// to the frames themselves.
class SizeFitter {
public:
    // `stopCheck`, asked between frames of every encode, ends the fitting
    // when it returns true: nothing is estimated or written then.
    SizeFitter(const OutputChoices& choices, bool sharedPalette, double imagesPerSecond,
               std::function<bool()> stopCheck = {});

    void add(const FrameBitmap& picture);
    bool empty() const { return frames_.empty(); }

    // The ladder for the limit last estimated or saved (the fixed one before).
    const std::vector<FitNotch>& ladder() const { return ladder_; }
    // The predicted file size at the ladder's notch, from trial encodes of a
    // sample of the frames (all of them when there are few).
    uint64_t predictedSize(size_t notch) { return trial(ladder_.at(notch)).size; }

    // "Estimated size: 1.93 MB" and, under a limit, the settings the
    // predictions say fit ("Estimated size under 2 MB: 1.93 MB, 400 x 225, ...");
    // empty when stopped.
    std::string estimate(uint64_t limit);

    struct Outcome {
        bool written = false;
        bool writeError = false;  // the file could not be written: report says why
        std::string report;  // what was chosen, or why nothing was written
        bool stopped = false;  // the stop check ended it: nothing was written
    };
    // Writes the best notch whose file is at most choices.maxSizeBytes; when
    // even the cheapest is larger, writes it only if the host's question is
    // answered Ok.
    Outcome save(const std::string& path, OutputChoices& choices, GenerationHost& host,
                 const std::function<void(int, int)>& progress);

private:
    // A notch's trial encode of the sample: the predicted file size, and how
    // far the sample's images, as a viewer shows them and scaled back to the
    // frames' size, are from the frames (mean squared difference of a channel).
    struct Trial {
        uint64_t size = 0;
        double error = 0;
    };
    using TrialKey = std::tuple<int, int, int, bool, int, int, double, bool>;
    const Trial& trial(const FitNotch& notch);
    static TrialKey key(const FitNotch& notch);
    bool known(const FitNotch& notch) const { return trials_.count(key(notch)) > 0; }
    // Picks the ladder for the limit and returns its first notch predicted
    // to fit (the last when none is).
    size_t chooseLadder(uint64_t limit);
    // `frames` are encoded in runs of `runLength` consecutive frames.
    double errorOf(const std::vector<uint8_t>& gif, const std::vector<size_t>& frames, size_t runLength);
    // `fitted` holds the outcome of the file written so far within the limit.
    Outcome fit(const std::string& path, OutputChoices& choices, GenerationHost& host,
                const std::function<void(int, int)>& progress, std::optional<Outcome>& fitted);
    std::vector<uint8_t> encoded(const FitNotch& notch, const std::vector<size_t>& frames);
    void encode(GifAssembly& gif, const FitNotch& notch, const std::vector<size_t>& frames, OutputChoices& choices,
                GenerationHost& host);
    std::vector<size_t> keptFrames(const FitNotch& notch) const;
    // The share of an encode of every frame at the chosen settings that
    // encoding `frames` frames at the notch takes.
    double encodeWork(const FitNotch& notch, size_t frames) const;
    void checkStop() const;
    // The first notch of `ladder` from `from` to `to` whose prediction,
    // scaled by `ratio`, is within the limit; `to` when none is.
    size_t firstFitting(const std::vector<FitNotch>& ladder, size_t from, size_t to, double ratio, uint64_t limit);
    size_t firstFitting(size_t from, double ratio, uint64_t limit)
    {
        return firstFitting(ladder_, from, ladder_.size() - 1, ratio, limit);
    }
    // The same on this ladder past `from`, a notch just after one that missed.
    size_t firstFittingPast(size_t from, double ratio, uint64_t limit);

    OutputChoices choices_;
    bool sharedPalette_;
    double imagesPerSecond_;
    std::function<bool()> stopCheck_;
    FrameSpool frames_;
    std::vector<FitNotch> ladder_;
    std::map<TrialKey, Trial> trials_;
    double work_ = 0;  // encodeWork of every encode so far
};

}  // namespace fw
