#include "gif/StreamingWriter.h"

#include "gif/FrameOptimizing.h"
#include "gif/FrameWriting.h"
#include "gif/GIFStream.h"

#include <algorithm>
#include <stdexcept>

namespace fw::gif {

namespace {

constexpr size_t kScreenBytes = 13;

// What merging the next frame needs of this one: place, pixels, colours and transparency.
std::unique_ptr<TGIFSubImage> copyShown(TGIFImage& image, const TGIFSubImage& frame)
{
    auto copy = std::make_unique<TGIFSubImage>(image);
    copy->SetLeft(frame.Left());
    copy->SetTop(frame.Top());
    copy->SetWidth(frame.Width());
    copy->SetHeight(frame.Height());
    copy->PixelData = frame.PixelData;
    copy->LocalColorMap.SetColors(frame.LocalColorMap.Colors(), frame.LocalColorMap.ColorCount());
    if (frame.ControlExtension) {
        auto& control = copy->ExtensionBlocks.Add(std::make_unique<TGIFGraphicControlExtension>(*copy));
        control.SetTransparentIndex(frame.ControlExtension->TransparentIndex());
        control.SetTransparentFlag(frame.HasTransparency);
    }
    return copy;
}

}  // namespace

TGIFStreamingWriter::TGIFStreamingWriter(TGIFImage& image, TStream& stream, TFrameOptimizeOptions options)
    : image_(image), stream_(stream), options_(options)
{
    if (!image_.GlobalColorMap().Empty() || (options_ & foColorMaps))
        throw std::logic_error("a streamed GIF has no global colour table");
    // The screen's fields are known only at the end; their place is kept.
    const uint8_t placeholder[kScreenBytes] = {};
    stream_.Write(placeholder, kScreenBytes);
}

TGIFStreamingWriter::~TGIFStreamingWriter() = default;

void TGIFStreamingWriter::FrameAdded()
{
    const int last = image_.Frames.Count() - 1;
    TGIFSubImage& frame = image_.Frames[last];
    if ((!frame.Empty() && frame.LocalColorMap.Empty()) ||
        (frame.ControlExtension && frame.ControlExtension->DisposalMethod() >= 2))
        throw std::logic_error("a streamed GIF frame needs its own table and no disposal");

    if (options_ & foCleanup)
        DropUnusedTransparency(frame);
    if (options_ & foMerge) {
        std::unique_ptr<TGIFSubImage> shown = copyShown(image_, frame);
        MergeAgainst(frame, shownBefore_.get());
        shownBefore_ = std::move(shown);
    }
    if ((options_ & foCrop) && !frame.Empty() && frame.HasTransparency) {
        const uint16_t delay = frame.ControlExtension ? frame.ControlExtension->DelayCentiseconds : 0;
        CropToVisible(frame);
        if (frame.Empty()) {
            // The dropped frame's display time stays with the frame shown instead.
            if (last > 0 && image_.Frames[last - 1].ControlExtension)
                image_.Frames[last - 1].ControlExtension->DelayCentiseconds += delay;
            image_.Frames.Delete(last);
            return;
        }
    }
    // The frame before this one gets no more display time: it is final.
    if (last > 0 && !(firstHeld_ && last == 1))
        settle(last - 1);
    if (written_ == 0 && !firstHeld_)
        firstHeld_ = true;
}

// A final frame after the first: cleaned up, then written unless nothing is left of it.
void TGIFStreamingWriter::settle(int index)
{
    if ((options_ & foCleanup) && RemoveNeedlessBlocks(image_.Frames[index], false, false)) {
        image_.Frames.Delete(index);
        return;
    }
    if (firstHeld_) {
        releaseFirst(false);
        --index;
    }
    write(index);
}

// The first frame, cleaned up as the only one or as the first of several, then written unless nothing is left.
void TGIFStreamingWriter::releaseFirst(bool single)
{
    firstHeld_ = false;
    if ((options_ & foCleanup) && RemoveNeedlessBlocks(image_.Frames[0], !single, single))
        image_.Frames.Delete(0);
    else
        write(0);
}

void TGIFStreamingWriter::write(int index)
{
    const TGIFSubImage& frame = image_.Frames[index];
    WriteFrame(stream_, frame, 0);
    largestBits_ = std::max(largestBits_, frame.LocalColorMap.BitsPerPixel());
    needs89a_ = needs89a_ || NeedsVersion89a(frame);
    ++written_;
    image_.Frames.Delete(index);
}

void TGIFStreamingWriter::Finish()
{
    const int count = image_.Frames.Count();
    if (count > 0 && !(firstHeld_ && count == 1))
        settle(count - 1);
    // No frame came after a first still held: it stands alone.
    if (firstHeld_)
        releaseFirst(true);
    if (written_ == 0)
        throw GIFException(msg::UnsupportedVersion);
    stream_.WriteByte(0x3B);

    TGIFHeader& header = image_.ScreenHeader;
    header.PackedFields = ScreenPackedFields(image_.GlobalColorMap(), largestBits_);
    TMemoryStream screen;
    WriteScreen(screen, needs89a_ ? TGIFVersion::gv89a : TGIFVersion::gv87a, header);
    stream_.Overwrite(0, screen.Bytes().data(), screen.Bytes().size());
}

}  // namespace fw::gif
