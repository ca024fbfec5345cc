/*
 * Keeps a GIF image's frames and logical screen and writes them out as one stream. Adding or
 * clearing frames drops the cached picture through Changed. A save first asks Version whether
 * there is something to write, then finds the widest colour table; that one width goes into both
 * the screen's packed byte and the coding of each frame without a local table. WriteScreen comes
 * next, then WriteFrame for each frame in display order, then the trailer byte.
 */
#include "gif/GIFImage.h"

#include "gif/FrameWriting.h"
#include "gif/GIFStream.h"
#include "gif/LZWEncoder.h"

#include <algorithm>
#include <cmath>

namespace fw::gif {

// By default lrint takes halves to the even side: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and
// gives 38. A total of zero gives 0 instead of dividing.
int PercentOf(long long n, long long total)
{
    return total == 0 ? 0 : int(std::lrint(double(n) * 100.0 / double(total)));
}

int TGIFImageList::IndexOf(const TGIFSubImage& frame) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[size_t(i)].get() == &frame)
            return i;
    return -1;
}

int TGIFImageList::Add(std::unique_ptr<TGIFSubImage> frame)
{
    items_.push_back(std::move(frame));
    return Count() - 1;
}

// The frame leaves the list before it is destroyed at the end of the scope, so its destructor runs
// while the list holds no empty slot.
void TGIFImageList::Delete(int i)
{
    std::unique_ptr<TGIFSubImage> gone = std::move(items_[size_t(i)]);
    items_.erase(items_.begin() + i);
}

void TGIFImageList::Clear()
{
    while (!items_.empty())
        Delete(Count() - 1);
}

TGIFImage::TGIFImage()
    : ScreenHeader(*this),
      ReductionMethod(DefaultReductionMethod),
      QuantizeBits(DefaultQuantizeBits),
      DitherKind(DefaultDitherKind),
      EncoderKind(DefaultEncoderKind)
{
}

TGIFImage::~TGIFImage() = default;

int TGIFImage::AddFrame(std::unique_ptr<TGIFSubImage> frame)
{
    if (!frame)
        throw GIFException(msg::ObjectNotSupported);
    frame->image_ = this;
    const int index = Frames.Add(std::move(frame));
    Changed();
    return index;
}

void TGIFImage::Clear()
{
    Frames.Clear();
    GlobalColorMap().Clear();
    ScreenHeader.ScreenWidth = 0;
    ScreenHeader.ScreenHeight = 0;
    Changed();
}

void TGIFImage::Progress(const void* sender, TProgressStage stage, int percent, bool redrawNow,
                         const char* message) const
{
    if (OnProgress)
        OnProgress(sender, stage, percent, redrawNow, TRect{}, message);
}

void TGIFImage::Warning(const char* message) const
{
    if (OnWarning)
        OnWarning(this, 1, message);
}

// The screen only grows. A dimension still at zero takes the frame's edge silently; otherwise each
// exceeded one warns, followed by one common warning. With a width of 100, a frame at left 80 and
// 50 wide reaches 130: WidthTooSmall, width 130, then ExceedsScreen.
void TGIFImage::GrowScreenToCover(const TGIFSubImage& frame)
{
    // The screen is a 16-bit field too; a frame reaching past it is clipped there.
    const auto right = uint16_t(std::min(frame.Left() + frame.Width(), 0xFFFF));
    const auto bottom = uint16_t(std::min(frame.Top() + frame.Height(), 0xFFFF));
    bool warned = false;
    if (right > ScreenHeader.ScreenWidth) {
        if (ScreenHeader.ScreenWidth >= 1) {
            Warning(msg::WidthTooSmall);
            warned = true;
        }
        ScreenHeader.ScreenWidth = right;
    }
    if (bottom > ScreenHeader.ScreenHeight) {
        if (ScreenHeader.ScreenHeight > 0) {
            Warning(msg::HeightTooSmall);
            warned = true;
        }
        ScreenHeader.ScreenHeight = bottom;
    }
    if (warned)
        Warning(msg::ExceedsScreen);
}

// Without frames the result is gvUnknown, which SaveToStream refuses; otherwise a single frame
// needing 89a decides for the whole stream.
TGIFVersion TGIFImage::Version() const
{
    if (Frames.Count() == 0)
        return TGIFVersion::gvUnknown;
    for (int i = 0; i < Frames.Count(); ++i)
        if (NeedsVersion89a(Frames[i]))
            return TGIFVersion::gv89a;
    return TGIFVersion::gv87a;
}

bool NeedsVersion89a(const TGIFSubImage& frame)
{
    return frame.LocalColorMap.SortedByUse || frame.ExtensionBlocks.Count() > 0;
}

namespace {

// The table's colours, then zero triplets up to its power-of-two size.
void writeColorTable(TStream& stream, const TGIFColorMap& map)
{
    const int n = map.ColorCount();
    uint8_t bytes[3 * 256] = {};
    for (int i = 0; i < n; ++i) {
        bytes[3 * i] = map[i].r;
        bytes[3 * i + 1] = map[i].g;
        bytes[3 * i + 2] = map[i].b;
    }
    // With 3 bits this is 3 << 3 = 24 bytes, or eight triplets, even when only five colours are
    // set.
    stream.Write(bytes, size_t(3) << map.BitsPerPixel());
}

int largestTableBits(const TGIFImage& image)
{
    int bits = image.GlobalColorMap().BitsPerPixel();
    for (int i = 0; i < image.Frames.Count(); ++i)
        bits = std::max(bits, image.Frames[i].LocalColorMap.BitsPerPixel());
    return bits;
}

}  // namespace

void WriteFrame(TStream& stream, const TGIFSubImage& frame, int largestBits)
{
    for (int i = 0; i < frame.ExtensionBlocks.Count(); ++i)
        frame.ExtensionBlocks[i].SaveToStream(stream);
    // An empty frame has had its extension blocks written by now; it only lacks the image part.
    if (frame.Empty())
        return;
    const TGIFColorMap& local = frame.LocalColorMap;
    uint8_t packed = 0;
    if (!local.Empty())
        packed = uint8_t(0x80 | (local.SortedByUse ? 0x20 : 0) | ((local.BitsPerPixel() - 1) & 7));
    stream.WriteByte(0x2C);
    stream.WriteWord(uint16_t(frame.Left()));
    stream.WriteWord(uint16_t(frame.Top()));
    stream.WriteWord(uint16_t(frame.Width()));
    stream.WriteWord(uint16_t(frame.Height()));
    stream.WriteByte(packed);
    if (!local.Empty())
        writeColorTable(stream, local);
    // Without a local table the pixels are coded at the image-wide width and may use its full
    // range, up to 255 at 8 bits. With one, a pixel must lie below the table's real colour count,
    // not its padded size, or EncodeImageData throws.
    const int bits = local.Empty() ? largestBits : local.BitsPerPixel();
    const int limit = local.Empty() ? 1 << largestBits : local.ColorCount();
    const TGIFColorMap& colors = frame.ActiveColorMap();
    const TLossyColors lossy{frame.Image().LossyStrength, colors.Colors(), colors.ColorCount(),
                             frame.TransparentIndexOrNone()};
    EncodeImageData(stream, bits, limit, frame.PixelData.data(), frame.Width(), frame.Height(), lossy);
}

// With 8 bits at most and a 4-bit global table, the byte is 0x77 first, then 0x70 | 0x80 | 3 =
// 0xF3, and 0xFB when sorted by use. Without a global table 0x77 stays, its top bit clear.
uint8_t ScreenPackedFields(const TGIFColorMap& global, int largestBits)
{
    const int b = largestBits;
    uint8_t packed = uint8_t((((b - 1) & 7) << 4) | ((b - 1) & 7));
    if (!global.Empty()) {
        // The size field must describe the table as written; a larger local
        // table elsewhere must not make readers skip past the global one.
        packed = uint8_t((packed & 0x70) | 0x80 | ((global.BitsPerPixel() - 1) & 7));
        if (global.SortedByUse)
            packed |= 0x08;
    }
    return packed;
}

void WriteScreen(TStream& stream, TGIFVersion version, const TGIFHeader& header)
{
    stream.Write(version == TGIFVersion::gv89a ? "GIF89a" : "GIF87a", 6);
    stream.WriteWord(header.ScreenWidth);
    stream.WriteWord(header.ScreenHeight);
    stream.WriteByte(header.PackedFields);
    stream.WriteByte(header.BackgroundColorIndex);
    stream.WriteByte(header.AspectRatio);
    // PackedFields must have been computed from this same table, since its top bit alone decides
    // whether the table follows.
    if (header.PackedFields & 0x80)
        writeColorTable(stream, header.GlobalColorMap);
}

void TGIFImage::SaveToStream(TStream& stream)
{
    Progress(this, psStarting, 0, false, msg::Saving);
    WithEndingReport(this, true, msg::Saving, [&] {
        // Settled before the first byte, so an image without frames throws with nothing written to
        // the stream.
        const TGIFVersion version = Version();
        if (version == TGIFVersion::gvUnknown)
            throw GIFException(msg::UnsupportedVersion);
        const int largestBits = largestTableBits(*this);
        ScreenHeader.PackedFields = ScreenPackedFields(GlobalColorMap(), largestBits);
        WriteScreen(stream, version, ScreenHeader);
        for (int i = 0; i < Frames.Count(); ++i) {
            WriteFrame(stream, Frames[i], largestBits);
            Progress(&Frames, psRunning, PercentOf(i + 1, Frames.Count()), false, msg::Saving);
        }
        stream.WriteByte(0x3B);
    });
}

void TGIFImage::SaveToFile(const std::string& path)
{
    TFileStream file(path);
    SaveToStream(file);
    file.Close();
}

}  // namespace fw::gif
