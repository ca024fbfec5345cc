// The GIF engine's image: a logical screen with an optional global colour
// table and an ordered list of frames, written as a GIF87a or GIF89a stream.
#pragma once

#include "gif/ColorMap.h"
#include "gif/Extensions.h"
#include "gif/GIFTypes.h"
#include "gif/SubImage.h"
#include "platform/bitmap/FrameBitmap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw::gif {

class TStream;

// Settings every new image starts from; changing them affects only images
// created afterwards.
inline TReductionMethod DefaultReductionMethod = rdWebCube216;
inline int DefaultQuantizeBits = 8;
inline TDitherKind DefaultDitherKind = dkNearest;
inline TEncoderKind DefaultEncoderKind = ekLZW;

// Options of OptimizeFrames, combined as bits.
enum TFrameOptimizeOption : unsigned {
    foCrop = 1,
    foMerge = 2,
    foCleanup = 4,
    foColorMaps = 8,
    foReduceColors = 16,
};
using TFrameOptimizeOptions = unsigned;

enum class TGIFVersion { gvUnknown, gv87a, gv89a };

struct TGIFHeader {
    explicit TGIFHeader(TGIFImage& image) : GlobalColorMap(image) {}
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint8_t PackedFields = 0;  // computed at every save
    uint8_t BackgroundColorIndex = 0;
    uint8_t AspectRatio = 0;
    TGIFGlobalColorMap GlobalColorMap;
};

// The frames in display order; owns them.
class TGIFImageList {
public:
    int Count() const { return int(items_.size()); }
    TGIFSubImage& operator[](int i) const { return *items_[size_t(i)]; }
    int IndexOf(const TGIFSubImage& frame) const;
    int Add(std::unique_ptr<TGIFSubImage> frame);
    // Destroys the frame at the index.
    void Delete(int i);
    void Clear();

private:
    std::vector<std::unique_ptr<TGIFSubImage>> items_;
};

class TGIFImage {
public:
    TGIFImage();
    ~TGIFImage();
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    TGIFImageList Frames;
    TGIFHeader ScreenHeader;
    TReductionMethod ReductionMethod;
    int QuantizeBits;
    TDitherKind DitherKind;
    TEncoderKind EncoderKind;
    // Lossy LZW strength, 0 (exact) to MaxLossyStrength; see LZWEncoder.h.
    int LossyStrength = 0;
    TProgressEvent OnProgress;
    TWarningEvent OnWarning;

    TGIFColorMap& GlobalColorMap() { return ScreenHeader.GlobalColorMap; }
    const TGIFColorMap& GlobalColorMap() const { return ScreenHeader.GlobalColorMap; }

    // Frame import: reduces a raster with the image's settings into a new
    // last frame, or appends a frame made elsewhere; returns its index.
    int AddFrame(const FrameBitmap& raster);
    int AddFrame(std::unique_ptr<TGIFSubImage> frame);
    // Replaces all frames by one imported from the raster (none: clears).
    void Assign(const FrameBitmap* raster);
    // Copies the image's picture into the raster.
    void AssignTo(FrameBitmap& target) const;
    // All frames, the global table and the logical screen.
    void Clear();

    void OptimizeFrames(TFrameOptimizeOptions options, TReductionMethod method, int bits, TDitherKind dither);
    void BuildGlobalColorMap();

    TGIFVersion Version() const;
    void SaveToStream(TStream& stream);
    // Creates or truncates the file and writes the image into it.
    void SaveToFile(const std::string& path);

    void Progress(const void* sender, TProgressStage stage, int percent, bool redrawNow, const char* message) const;
    // Runs a long operation and always makes its ending report: 100 % on
    // success, 0 % when it throws (the error then goes on to the caller).
    template <class Body>
    void WithEndingReport(const void* sender, bool redrawNow, const char* message, Body&& body) const
    {
        try {
            body();
        } catch (...) {
            Progress(sender, psEnding, 0, redrawNow, message);
            throw;
        }
        Progress(sender, psEnding, 100, redrawNow, message);
    }
    void Warning(const char* message) const;
    // The frame's position or size changed: grow the logical screen to cover it.
    void GrowScreenToCover(const TGIFSubImage& frame);
    // The frames changed: the rendered picture is stale.
    void Changed() { rendered_.reset(); }

private:
    void importRaster(TGIFSubImage& frame, const FrameBitmap& raster);

    mutable std::optional<FrameBitmap> rendered_;
};

// Rounds n * 100 / total to the nearest percent, halves to even.
int PercentOf(long long n, long long total);

}  // namespace fw::gif
