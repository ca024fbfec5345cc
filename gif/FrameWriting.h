// The pieces of a GIF stream, shared by SaveToStream (the whole image at once)
// and TGIFStreamingWriter (frame by frame).
#pragma once

#include "gif/GIFImage.h"

namespace fw::gif {

// The header's packed byte: global table flag, size and order, and the colour
// resolution from the largest table of the image.
uint8_t ScreenPackedFields(const TGIFColorMap& global, int largestBits);

// Signature, logical screen descriptor (13 bytes) and the global table when the packed byte has one.
void WriteScreen(TStream& stream, TGIFVersion version, const TGIFHeader& header);

// The frame's extension blocks, then its descriptor, local table and image
// data; a frame without a local table is coded with `largestBits`.
void WriteFrame(TStream& stream, const TGIFSubImage& frame, int largestBits);

// True when the frame needs a GIF89a reader.
bool NeedsVersion89a(const TGIFSubImage& frame);

}  // namespace fw::gif
