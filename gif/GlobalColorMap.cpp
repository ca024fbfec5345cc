// Merging the frames' colour tables into one global table of at most 256 colours.
#include "gif/GIFImage.h"
#include "gif/QuickSort.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace fw::gif {

namespace {

constexpr uint32_t MaxUseCount = 2147483647;
// One past the largest byte index, so it can never be mistaken for a real new index.
constexpr int Unassigned = 256;

// One colour of one source table. A count of zero means unused, or merged into another entry when
// representative is set.
struct TEntry {
    uint32_t count = 0;
    int oldIndex = 0;
    int newIndex = Unassigned;
    Rgb color;
    int representative = -1;  // entry holding the count of an equal colour
};

// A source table with the frames drawn in it: possibly several for the global table, exactly one
// for a local table.
struct THistogram {
    TGIFColorMap* map;
    std::vector<TGIFSubImage*> frames;
    std::vector<int> entries;  // ids into the shared entry store, by old index
};

// Distinct colours give distinct values, so sorting by it puts equal colours side by side; the
// order itself has no other use.
uint32_t colorValue(const Rgb& c)
{
    return uint32_t(c.r) + 256u * c.g + 65536u * c.b;
}

// Run's steps depend on their order: count the pixels per table entry, list the used entries,
// merge equal colours across tables, pick the most used ones, then rewrite pixels and tables. The
// steps share store_ and refer to its entries by id, because references would not survive its
// growth while histograms are being made.
class TColorMapOptimizer {
public:
    explicit TColorMapOptimizer(TGIFImage& image) : image_(image) {}

    void Run()
    {
        collectHistograms();
        std::vector<int> list = usedEntriesInHistogramOrder();
        mergeEqualColors(list);
        chooseColors(list);
        rewriteFrames();
    }

private:
    THistogram makeHistogram(TGIFColorMap& map)
    {
        THistogram h{&map, {}, {}};
        for (int i = 0; i < map.ColorCount(); ++i) {
            h.entries.push_back(int(store_.size()));
            store_.push_back({0, i, Unassigned, map[i], -1});
        }
        return h;
    }

    // Transparent pixels are not counted, so the colour behind them earns no place in the new
    // table. That test comes first, which leaves a transparent index beyond the table alone; other
    // pixels out of range become 0 in the frame itself, with a warning.
    void countFrame(THistogram& h, TGIFSubImage& frame)
    {
        h.frames.push_back(&frame);
        const int transparent = frame.TransparentIndexOrNone();
        const int colors = h.map->ColorCount();
        bool usedTransparency = false;
        for (uint8_t& p : frame.PixelData) {
            if (p == transparent) {
                usedTransparency = true;
                continue;
            }
            if (p >= colors) {
                p = 0;
                image_.Warning(msg::ColorNotInTable);
            }
            TEntry& e = store_[size_t(h.entries[p])];
            if (e.count == MaxUseCount)
                break;
            ++e.count;
        }
        // A flag no pixel uses is dropped here, so it does not cost the new table an entry. It
        // also makes rewriteFrames treat all the frame's pixels as colours.
        if (transparent >= 0 && !usedTransparency) {
            frame.ControlExtension->SetTransparentIndex(0);
            frame.ControlExtension->SetTransparentFlag(false);
        }
        useTransparency_ = useTransparency_ || usedTransparency;
    }

    // Frames without pixels are skipped, and the global table takes part only if some frame is
    // drawn in it.
    void collectHistograms()
    {
        TGIFImageList& frames = image_.Frames;
        if (!image_.GlobalColorMap().Empty()) {
            THistogram h = makeHistogram(image_.GlobalColorMap());
            for (int i = 0; i < frames.Count(); ++i)
                if (!frames[i].Empty() && frames[i].LocalColorMap.Empty())
                    countFrame(h, frames[i]);
            if (!h.frames.empty())
                histograms_.push_back(std::move(h));
        }
        for (int i = 0; i < frames.Count(); ++i) {
            if (frames[i].Empty() || frames[i].LocalColorMap.Empty())
                continue;
            THistogram h = makeHistogram(frames[i].LocalColorMap);
            countFrame(h, frames[i]);
            histograms_.push_back(std::move(h));
        }
    }

    void sortByCount(std::vector<int>& ids)
    {
        QuickSort(ids.data(), 0, int(ids.size()) - 1,
                  [this](int a, int b) { return store_[size_t(a)].count > store_[size_t(b)].count; });
    }

    std::vector<int> usedEntriesInHistogramOrder()
    {
        std::vector<int> list;
        for (const THistogram& h : histograms_) {
            std::vector<int> ids = h.entries;
            sortByCount(ids);
            for (int id : ids)
                if (store_[size_t(id)].count > 0)
                    list.push_back(id);
        }
        return list;
    }

    // The first entry of each run of equal colours collects the counts: 10, 5 and 3 become 18, 0
    // and 0. The others remember its id, not its list position, because chooseColors sorts the
    // list again.
    void mergeEqualColors(std::vector<int>& list)
    {
        QuickSort(list.data(), 0, int(list.size()) - 1, [this](int a, int b) {
            return colorValue(store_[size_t(a)].color) > colorValue(store_[size_t(b)].color);
        });
        for (size_t k = 1, rep = 0; k < list.size(); ++k) {
            TEntry& e = store_[size_t(list[k])];
            TEntry& r = store_[size_t(list[rep])];
            if (e.color == r.color) {
                r.count += e.count;
                e.count = 0;
                e.representative = list[rep];
            } else {
                rep = k;
            }
        }
    }

    // Sorting again moves merged entries, now at zero, to the end. With 300 distinct colours and
    // transparency in use, the top 255 get indices 0 to 254, the other 45 share the nearest of
    // these, and 255 becomes the transparent index.
    void chooseColors(std::vector<int>& list)
    {
        sortByCount(list);
        const size_t limit = useTransparency_ ? 255 : 256;
        size_t f = 0;
        while (f < list.size() && f < limit && store_[size_t(list[f])].count > 0)
            ++f;
        for (size_t k = 0; k < f; ++k) {
            store_[size_t(list[k])].newIndex = int(k);
            chosen_.push_back(store_[size_t(list[k])].color);
        }
        // Colours that did not fit go to the nearest chosen one (by the sum of
        // the channel distances); the most used wins among equally near ones.
        for (size_t k = f; k < list.size(); ++k) {
            TEntry& e = store_[size_t(list[k])];
            if (e.count == 0)
                continue;
            int best = INT_MAX;
            for (size_t c = 0; c < chosen_.size(); ++c) {
                const Rgb& ch = chosen_[c];
                const int d = std::abs(e.color.r - ch.r) + std::abs(e.color.g - ch.g) + std::abs(e.color.b - ch.b);
                if (d < best) {
                    best = d;
                    e.newIndex = int(c);
                }
            }
        }
        // Merged duplicates follow their representative, which now has its index.
        for (size_t k = f; k < list.size(); ++k) {
            // One step is enough, as a representative is never merged into another entry.
            TEntry& e = store_[size_t(list[k])];
            if (e.count == 0 && e.representative >= 0)
                e.newIndex = store_[size_t(e.representative)].newIndex;
        }
        if (useTransparency_) {
            // The transparent entry goes last, after the colours; if each counted pixel was
            // transparent, it is the only one, at index 0.
            transparentIndex_ = int(chosen_.size());
            chosen_.push_back(Rgb{0, 0, 0});
        }
    }

    void rewriteFrames()
    {
        TGIFImageList& frames = image_.Frames;
        for (int i = 0; i < frames.Count(); ++i)
            frames[i].LocalColorMap.Clear();
        TGIFColorMap& global = image_.GlobalColorMap();
        global.SetColors(chosen_.data(), int(chosen_.size()));
        // True by construction, since chooseColors numbered the colours by falling count.
        global.SortedByUse = true;

        for (const THistogram& h : histograms_) {
            uint8_t table[256] = {};
            for (size_t old = 0; old < h.entries.size(); ++old) {
                const int n = store_[size_t(h.entries[old])].newIndex;
                // Only entries that no counted pixel used are still unassigned here, so they map
                // to 0.
                table[old] = uint8_t(n == Unassigned ? 0 : n);
            }
            for (TGIFSubImage* f : h.frames) {
                // The old index must be read before SetTransparentIndex replaces it, because the
                // pixels still hold it. With -1 no pixel matches and each goes through the table.
                const int oldTransparent = useTransparency_ ? f->TransparentIndexOrNone() : -1;
                if (oldTransparent >= 0)
                    f->ControlExtension->SetTransparentIndex(transparentIndex_);
                for (uint8_t& p : f->PixelData)
                    p = p == oldTransparent ? uint8_t(transparentIndex_) : table[p];
            }
        }
        // The cached bitmaps were made with the old pixels and tables.
        for (int i = 0; i < frames.Count(); ++i)
            frames[i].CachedBitmap.reset();
    }

    TGIFImage& image_;
    std::vector<TEntry> store_;
    std::vector<THistogram> histograms_;
    bool useTransparency_ = false;
    std::vector<Rgb> chosen_;
    int transparentIndex_ = -1;
};

}  // namespace

void TGIFImage::BuildGlobalColorMap()
{
    Progress(this, psStarting, 0, false, msg::Optimizing);
    WithEndingReport(this, false, msg::Optimizing, [this] {
        Changed();
        TColorMapOptimizer(*this).Run();
    });
}

}  // namespace fw::gif
