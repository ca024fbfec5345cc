// Rewriting an animation's frames to make the file smaller.
#include "gif/FrameOptimizing.h"
#include "gif/GIFImage.h"

#include <algorithm>

namespace fw::gif {

namespace {

// Shrinks an animation by making pixels that repeat the picture beneath transparent, cropping
// frames to what stays visible, and removing disposal, transparency flags, extension blocks and
// frames that change nothing. TFrameOptimizer runs the chosen steps over the image's own frame
// list in a fixed order, because each step prepares the next: cleanup enables merging, and merging
// leaves transparent borders for cropping. The functions outside the unnamed namespaces each treat
// one frame, so a caller that holds frames one at a time can apply them too. Steps that delete
// frames or blocks walk backwards, which keeps the indices still to be visited valid.
struct TArea {
    int left, top, right, bottom;  // right and bottom exclusive
    bool empty() const { return left >= right || top >= bottom; }
    friend bool operator==(const TArea&, const TArea&) = default;
};

TArea areaOf(const TGIFSubImage& f)
{
    return {f.Left(), f.Top(), f.Left() + f.Width(), f.Top() + f.Height()};
}

TArea intersect(const TArea& a, const TArea& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Disposal 2 restores the background and 3 the previous picture, so after either one the frame's
// own pixels are no longer on screen. A frame without a control extension counts as staying.
bool disposesToBackgroundOrPrevious(const TGIFSubImage& f)
{
    return f.ControlExtension && f.ControlExtension->DisposalMethod() >= 2 &&
           f.ControlExtension->DisposalMethod() <= 3;
}

// A non-empty local table decides alone, even when the global one has space. With neither table
// there is nothing to extend, so the answer is false.
bool hasRoomForTransparency(const TGIFSubImage& f)
{
    const TGIFColorMap& local = f.LocalColorMap;
    const TGIFColorMap& global = f.Image().GlobalColorMap();
    if (!local.Empty())
        return local.ColorCount() < TGIFColorMap::MaxColors;
    return !global.Empty() && global.ColorCount() < TGIFColorMap::MaxColors;
}

bool usesIndex(const TGIFSubImage& f, int index)
{
    return std::find(f.PixelData.begin(), f.PixelData.end(), uint8_t(index)) != f.PixelData.end();
}

// Gives the index that MergeAgainst writes into repeated pixels. The caller must have checked
// hasRoomForTransparency first, since a new entry may be appended here.
int obtainTransparentIndex(TGIFSubImage& frame)
{
    constexpr Rgb black{0, 0, 0};
    if (!frame.LocalColorMap.Empty())
        return frame.LocalColorMap.AppendColor(black);
    // Share the transparent entry another global-table frame already added,
    // unless this frame shows that entry as a real colour.
    const TGIFImageList& frames = frame.Image().Frames;
    for (int i = 0; i < frames.Count(); ++i) {
        const TGIFSubImage& other = frames[i];
        if (&other != &frame && other.HasTransparency && other.LocalColorMap.Empty() && other.ControlExtension &&
            !usesIndex(frame, other.ControlExtension->TransparentIndex()))
            return other.ControlExtension->TransparentIndex();
    }
    return frame.Image().GlobalColorMap().AppendColor(black);
}

TGIFGraphicControlExtension& controlExtensionOf(TGIFSubImage& frame)
{
    if (frame.ControlExtension)
        return *frame.ControlExtension;
    return frame.ExtensionBlocks.Add(std::make_unique<TGIFGraphicControlExtension>(frame));
}

}  // namespace

// Makes each pixel of the frame transparent where ref already shows the same colour. Nothing
// changes when ref is null or empty, does not overlap the frame, or is wiped by its own disposal
// before the frame appears.
void MergeAgainst(TGIFSubImage& frame, const TGIFSubImage* ref)
{
    if (frame.Empty() || !ref || ref->Empty() || disposesToBackgroundOrPrevious(*ref))
        return;
    const TArea x = intersect(areaOf(frame), areaOf(*ref));
    if (x.empty())
        return;
    const bool hadTransparency = frame.HasTransparency;
    int t = frame.TransparentIndexOrNone();
    // Only the room is checked here. The entry itself is obtained at the first repeated pixel, so
    // a frame without repeats does not grow its table.
    if (!hadTransparency && !hasRoomForTransparency(frame))
        return;
    const int r = ref->TransparentIndexOrNone();

    const TGIFColorMap& mine = frame.ActiveColorMap();
    const TGIFColorMap& theirs = ref->ActiveColorMap();
    const bool sameTable = &mine == &theirs;
    for (int y = x.top; y < x.bottom; ++y) {
        // Both row pointers are shifted back by their frame's Left, so one screen column indexes
        // both: with Left 10, column 12 is the third pixel of the row.
        uint8_t* row = frame.PixelData.data() + size_t(y - frame.Top()) * frame.Width() - frame.Left();
        const uint8_t* refRow = ref->PixelData.data() + size_t(y - ref->Top()) * ref->Width() - ref->Left();
        for (int col = x.left; col < x.right; ++col) {
            const int c = row[col], q = refRow[col];
            // Where ref is transparent, the colour on screen comes from some earlier frame, so
            // ref's pixel proves nothing and the frame's pixel must stay.
            if ((t >= 0 && c == t) || (r >= 0 && q == r))
                continue;
            // With a shared table equal indices are enough. Otherwise colours are compared, so
            // index 3 here matches index 7 there if both entries hold the same RGB; the range
            // checks keep stray indices from reading past a table.
            const bool equal = (sameTable && c == q) ||
                               (c < mine.ColorCount() && q < theirs.ColorCount() && mine[c] == theirs[q]);
            if (!equal)
                continue;
            if (t < 0)
                t = obtainTransparentIndex(frame);
            row[col] = uint8_t(t);
        }
    }
    if (!hadTransparency && t >= 0) {
        TGIFGraphicControlExtension& control = controlExtensionOf(frame);
        control.SetTransparentFlag(true);
        control.SetTransparentIndex(t);
    }
    frame.CachedBitmap.reset();
}

void CropToVisible(TGIFSubImage& frame)
{
    const auto t = uint8_t(frame.TransparentIndexOrNone());
    const int w = frame.Width(), h = frame.Height();
    const uint8_t* px = frame.PixelData.data();
    // Starting values outside the row mark "nothing found": the first visible pixel replaces both,
    // and right stays -1 if there is none.
    int left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * w;
        for (int col = 0; col < w; ++col) {
            if (row[col] != t) {
                left = std::min(left, col);
                right = std::max(right, col);
            }
        }
    }
    // Besides emptying a wholly transparent frame, this return guarantees the two row searches
    // below a visible row to stop at.
    if (right < 0) {
        frame.Clear();
        return;
    }
    auto rowVisible = [&](int y) {
        const uint8_t* row = px + size_t(y) * w;
        return std::any_of(row + left, row + right + 1, [t](uint8_t p) { return p != t; });
    };
    int top = 0, bottom = h - 1;
    while (!rowVisible(top))
        ++top;
    while (!rowVisible(bottom))
        --bottom;
    // The bounds are inclusive and relative to the frame, hence the + 1: visible columns 1 to 3
    // give a width of 3.
    frame.Crop(left, top, right - left + 1, bottom - top + 1);
}

bool DropUnusedTransparency(TGIFSubImage& f)
{
    if (f.HasTransparency && f.ControlExtension && !usesIndex(f, f.ControlExtension->TransparentIndex())) {
        f.ControlExtension->SetTransparentFlag(false);
        return true;
    }
    return false;
}

namespace {

void destroyExtension(TGIFSubImage& frame, const TGIFExtension* ext)
{
    for (int k = 0; k < frame.ExtensionBlocks.Count(); ++k) {
        if (&frame.ExtensionBlocks[k] == ext) {
            frame.ExtensionBlocks.Delete(k);
            return;
        }
    }
}

}  // namespace

// Returns true when neither pixels nor blocks remain, which tells the caller to delete the frame.
bool RemoveNeedlessBlocks(TGIFSubImage& f, bool firstOfSeveral, bool single)
{
    for (int k = f.ExtensionBlocks.Count() - 1; k >= 0; --k) {
        const TGIFExtension* ext = &f.ExtensionBlocks[k];
        // The loop block is tested first because it would otherwise go with the other application
        // extensions; it matters only on the first of several frames.
        const bool keptLoop = dynamic_cast<const TGIFAppExtNSLoop*>(ext) && firstOfSeveral;
        if (!keptLoop && (dynamic_cast<const TGIFApplicationExtension*>(ext) ||
                          dynamic_cast<const TGIFCommentExtension*>(ext) ||
                          dynamic_cast<const TGIFTextExtension*>(ext)))
            f.ExtensionBlocks.Delete(k);
    }
    // The control extension goes only when nothing in it has an effect. A lone frame has no
    // successor, so its delay and disposal do not count: delay 50 with disposal 2 is dropped, but
    // a transparent flag still keeps the block.
    if (const TGIFGraphicControlExtension* c = f.ControlExtension) {
        if ((c->DelayCentiseconds == 0 || single) && !c->TransparentFlag() && !c->UserInputFlag() &&
            (c->DisposalMethod() < 2 || single))
            destroyExtension(f, c);
    }
    return f.Empty() && f.ExtensionBlocks.Count() == 0;
}

namespace {

// One OptimizeFrames run: its steps in order, and the progress count that
// advances by one per frame and step (six steps, so 6 x frames in all).
class TFrameOptimizer {
public:
    explicit TFrameOptimizer(TGIFImage& image)
        : image_(image), frames_(image.Frames), total_(6LL * image.Frames.Count())
    {
    }

    void Run(TFrameOptimizeOptions options)
    {
        const long long n = frames_.Count();
        if (options & foColorMaps)
            sortColorMaps();
        // Must come before merging: MergeAgainst refuses a reference with disposal 2 or 3, and the
        // transparency it adds would make dropNeedlessDisposal keep disposals it could have
        // removed.
        if (options & foCleanup) {
            dropUnusedTransparency();
            dropNeedlessDisposal();
        } else {
            done_ += 2 * n;
        }
        if (options & foMerge)
            mergeRepeatedPixels();
        else
            done_ += n;
        if (options & foCrop)
            cropToChanges();
        else
            done_ += n;
        // Counted ahead of the last step, which reports once at its end, and taken from the
        // current count because cropping may have deleted frames.
        done_ += frames_.Count();
        if (options & foCleanup)
            removeNeedlessBlocksAndFrames();
        // foReduceColors leaves the frames alone.
    }

private:
    void report() const
    {
        image_.Progress(&image_, psRunning, PercentOf(done_, total_), false, msg::Optimizing);
    }

    void sortColorMaps()
    {
        if (!image_.GlobalColorMap().Empty())
            image_.GlobalColorMap().SortByUse();
        for (int i = 0; i < frames_.Count(); ++i) {
            ++done_;
            if (!frames_[i].LocalColorMap.Empty()) {
                frames_[i].LocalColorMap.SortByUse();
                report();
            }
        }
    }

    void dropUnusedTransparency()
    {
        for (int i = 0; i < frames_.Count(); ++i) {
            ++done_;
            if (DropUnusedTransparency(frames_[i]))
                report();
        }
    }

    void dropNeedlessDisposal()
    {
        // Stops before the last frame, as the decision depends on the frame that follows.
        for (int i = 0; i + 1 < frames_.Count(); ++i) {
            ++done_;
            TGIFSubImage& f = frames_[i];
            const TGIFSubImage& next = frames_[i + 1];
            if (!disposesToBackgroundOrPrevious(f) || next.HasTransparency)
                continue;
            const TArea area = areaOf(f);
            const TArea both = intersect(area, areaOf(next));
            if (both.empty())
                continue;
            // Restoring is needless only when the opaque next frame covers
            // all of this one.
            if (both == area)
                f.ControlExtension->SetDisposalMethod(0);
            report();
        }
    }

    // From the last frame back, so each is compared with the unchanged
    // pixels of the frame it is shown over.
    void mergeRepeatedPixels()
    {
        for (int i = frames_.Count() - 1; i >= 1; --i) {
            ++done_;
            int j = i - 1;
            // A frame with disposal 3 is undone before the next one shows, so the search goes
            // further back: if frame 1 has it, frame 2 is compared with frame 0.
            while (j > 0 && frames_[j].ControlExtension && frames_[j].ControlExtension->DisposalMethod() == 3)
                --j;
            MergeAgainst(frames_[i], &frames_[j]);
            report();
        }
    }

    void cropToChanges()
    {
        // Going backwards also lets delays add up over a run of dropped frames: if frame 3 passes
        // 10 to frame 2, which had 5 and is dropped too, frame 1 is handed 15.
        for (int i = frames_.Count() - 1; i >= 0; --i) {
            ++done_;
            TGIFSubImage& f = frames_[i];
            if (f.Empty() || !f.HasTransparency)
                continue;
            const uint16_t delay = f.ControlExtension ? f.ControlExtension->DelayCentiseconds : 0;
            CropToVisible(f);
            if (f.Empty()) {
                // The dropped frame's display time stays with the frame shown instead.
                if (i > 0 && frames_[i - 1].ControlExtension)
                    frames_[i - 1].ControlExtension->DelayCentiseconds += delay;
                frames_.Delete(i);
            }
            report();
        }
    }

    void removeNeedlessBlocksAndFrames()
    {
        for (int i = frames_.Count() - 1; i >= 0; --i) {
            // Worked out anew for each frame because deletions shrink the list: once frame 1 of
            // two is gone, frame 0 is treated as a single picture and loses its loop block.
            const bool single = frames_.Count() == 1;
            if (RemoveNeedlessBlocks(frames_[i], i == 0 && !single, single))
                frames_.Delete(i);
        }
        report();
    }

    TGIFImage& image_;
    TGIFImageList& frames_;
    const long long total_;
    long long done_ = 0;
};

}  // namespace

void TGIFImage::OptimizeFrames(TFrameOptimizeOptions options, TReductionMethod, int, TDitherKind)
{
    // An image without frames returns before any progress report and before Changed is called.
    if (Frames.Count() == 0)
        return;
    Progress(this, psStarting, 0, false, msg::Optimizing);
    WithEndingReport(this, false, msg::Optimizing, [&] {
        Changed();
        TFrameOptimizer(*this).Run(options);
    });
}

}  // namespace fw::gif
