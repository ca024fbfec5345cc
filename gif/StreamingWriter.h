// Writes an animation frame by frame as its frames are finished, so a long
// animation never sits whole in memory. The bytes are those OptimizeFrames
// and SaveToStream would write for the same frames.
#pragma once

#include "gif/GIFImage.h"

#include <memory>

namespace fw::gif {

class TStream;

class TGIFStreamingWriter {
public:
    // The image must have no global table, and each frame its own table and
    // no disposal to background or previous. `options`: foCrop, foMerge and
    // foCleanup; foReduceColors changes nothing. Writes the header's place.
    TGIFStreamingWriter(TGIFImage& image, TStream& stream, TFrameOptimizeOptions options);
    ~TGIFStreamingWriter();
    TGIFStreamingWriter(const TGIFStreamingWriter&) = delete;
    TGIFStreamingWriter& operator=(const TGIFStreamingWriter&) = delete;

    // Takes the frame just added as the image's last one: optimises it
    // against the one before and writes every frame that is now final.
    // Written frames leave the image.
    void FrameAdded();
    // Writes the frames still held and the trailer, then the header's fields.
    void Finish();

private:
    void settle(int index);
    void releaseFirst(bool single);
    void write(int index);

    TGIFImage& image_;
    TStream& stream_;
    TFrameOptimizeOptions options_;
    // The frame before the last one added, as it was before merging: the
    // next frame is compared with what it showed.
    std::unique_ptr<TGIFSubImage> shownBefore_;
    // The image's first frame waits for a second one: whether it keeps its
    // loop block and its control block depends on being one of several.
    bool firstHeld_ = false;
    int written_ = 0;
    int largestBits_ = 0;
    bool needs89a_ = false;
};

}  // namespace fw::gif
