/*
 * Writes extension blocks in GIF's byte layout and keeps the frame's transparency state in step
 * with its control block. A writer emits introducer and label, then any fixed header and data
 * sub-blocks, and closes with a zero byte; multi-byte numbers go out low byte first. A control
 * block registers with its frame on construction and withdraws in its destructor, so the frame
 * must still be alive when the block is destroyed.
 */
#include "gif/Extensions.h"

#include "gif/GIFImage.h"
#include "gif/GIFStream.h"

#include <algorithm>

namespace fw::gif {

namespace {
constexpr uint8_t ExtensionIntroducer = 0x21;
constexpr uint8_t ControlLabel = 0xF9;
constexpr uint8_t ApplicationLabel = 0xFF;
constexpr uint8_t CommentLabel = 0xFE;
constexpr uint8_t TextLabel = 0x01;
}  // namespace

void WriteSubBlocks(TStream& stream, const uint8_t* data, size_t size)
{
    // 600 bytes go out as runs of 255, 255 and 90, each behind its length. The loop never writes a
    // length of 0, so the zero after it can only mean the end; empty data gives just that byte.
    while (size > 0) {
        const auto n = uint8_t(std::min<size_t>(size, 255));
        stream.WriteByte(n);
        stream.Write(data, n);
        data += n;
        size -= n;
    }
    stream.WriteByte(0);
}

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage& frame) : TGIFExtension(frame)
{
    if (!frame.ControlExtension)
        frame.ControlExtension = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    if (TransparentFlag())
        Frame().HasTransparency = false;
    // Another control block may be the registered one, and then the pointer has to stay.
    if (Frame().ControlExtension == this)
        Frame().ControlExtension = nullptr;
}

void TGIFGraphicControlExtension::SetTransparentFlag(bool on)
{
    packed_ = uint8_t(on ? packed_ | 0x01 : packed_ & ~0x01);
    Frame().HasTransparency = on;
}

void TGIFGraphicControlExtension::SetUserInputFlag(bool on)
{
    packed_ = uint8_t(on ? packed_ | 0x02 : packed_ & ~0x02);
}

void TGIFGraphicControlExtension::SetDisposalMethod(int method)
{
    // The method occupies bits 2 to 4: method 2 on a packed byte of 0x01 gives 0x09. Higher bits
    // are masked off, so 9 is stored as 1.
    packed_ = uint8_t((packed_ & ~0x1C) | ((method & 7) << 2));
}

void TGIFGraphicControlExtension::SetTransparentIndex(int index)
{
    const TGIFColorMap& active = Frame().ActiveColorMap();
    // With an empty table there is nothing to check against, so the index is accepted and cut to
    // its low byte. The table has to be filled first for the range check to apply.
    if (!active.Empty() && (index < 0 || index >= active.ColorCount())) {
        Frame().Image().Warning(msg::InvalidColorIndex);
        index = 0;
    }
    transparentIndex_ = uint8_t(index);
}

void TGIFGraphicControlExtension::SaveToStream(TStream& stream) const
{
    // The 4 counts the packed byte, two delay bytes and the index; the last 0 is the terminator. A
    // delay of 300 (0x012C) is written as 0x2C, 0x01.
    const uint8_t bytes[8] = {ExtensionIntroducer, ControlLabel, 4, packed_,
                              uint8_t(DelayCentiseconds), uint8_t(DelayCentiseconds >> 8),
                              transparentIndex_, 0};
    stream.Write(bytes, sizeof bytes);
}

TGIFApplicationExtension::TGIFApplicationExtension(TGIFSubImage& frame, std::string identifier,
                                                   std::string authentication)
    : TGIFExtension(frame), identifier_(std::move(identifier)), authentication_(std::move(authentication))
{
    // The identification block is always 8 + 3 bytes.
    identifier_.resize(8, ' ');
    authentication_.resize(3, ' ');
}

void TGIFApplicationExtension::SaveToStream(TStream& stream) const
{
    const uint8_t head[3] = {ExtensionIntroducer, ApplicationLabel, 11};
    stream.Write(head, 3);
    // These fixed lengths rely on the constructor having padded or cut both strings to 8 and 3
    // characters.
    stream.Write(identifier_.data(), 8);
    stream.Write(authentication_.data(), 3);
    SaveData(stream);
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage& frame) : TGIFApplicationExtension(frame, "NETSCAPE", "2.0") {}

void TGIFAppExtNSLoop::SaveData(TStream& stream) const
{
    // A sub-block of 3 bytes: the id 1, then the loop count.
    const uint8_t loop[4] = {3, 1, uint8_t(LoopCount), uint8_t(LoopCount >> 8)};
    stream.Write(loop, 4);
    if (BufferingSize != 0) {
        const uint8_t buffering[6] = {5, 2, uint8_t(BufferingSize), uint8_t(BufferingSize >> 8),
                                      uint8_t(BufferingSize >> 16), uint8_t(BufferingSize >> 24)};
        stream.Write(buffering, 6);
    }
    // The sub-blocks above are built by hand, without WriteSubBlocks, so the terminator is written
    // here whether or not buffering was.
    stream.WriteByte(0);
}

void TGIFUnknownAppExtension::SaveData(TStream& stream) const
{
    WriteSubBlocks(stream, Data.data(), Data.size());
}

void TGIFCommentExtension::SaveToStream(TStream& stream) const
{
    stream.WriteByte(ExtensionIntroducer);
    stream.WriteByte(CommentLabel);
    WriteSubBlocks(stream, reinterpret_cast<const uint8_t*>(Text.data()), Text.size());
}

void TGIFTextExtension::SaveToStream(TStream& stream) const
{
    // The 12 counts the header bytes after it: four 16-bit grid values and four single bytes.
    const uint8_t head[15] = {ExtensionIntroducer, TextLabel, 12,
                              uint8_t(GridLeft), uint8_t(GridLeft >> 8), uint8_t(GridTop), uint8_t(GridTop >> 8),
                              uint8_t(GridWidth), uint8_t(GridWidth >> 8), uint8_t(GridHeight),
                              uint8_t(GridHeight >> 8), CellWidth, CellHeight, ForegroundIndex, BackgroundIndex};
    stream.Write(head, sizeof head);
    WriteSubBlocks(stream, reinterpret_cast<const uint8_t*>(Text.data()), Text.size());
}

void TGIFExtensionList::Delete(int i)
{
    // Take the block out first: its destructor updates the frame, which may
    // look at this list.
    std::unique_ptr<TGIFExtension> gone = std::move(items_[size_t(i)]);
    items_.erase(items_.begin() + i);
}

void TGIFExtensionList::Clear()
{
    // Going from the back, no erase shifts another block, and the list is consistent each time a
    // destructor runs.
    while (!items_.empty())
        Delete(Count() - 1);
}

}  // namespace fw::gif
