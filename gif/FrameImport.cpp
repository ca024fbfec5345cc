// Turning rasters into frames, and the image back into a raster.
#include "gif/ColorReduction.h"
#include "gif/GIFImage.h"

#include <array>
#include <cstring>

namespace fw::gif {

namespace {

// Appends duplicates too, so in an empty map entry i stays the colour of pixel value i; merging
// equal colours would shift the later indices. More than 256 entries in total make AppendColor
// throw.
void appendTable(TGIFColorMap& map, const std::vector<Rgb>& table)
{
    for (const Rgb& c : table)
        map.AppendColor(c);
}

// Looks colours up in the frame's table, remembering the last eight found.
class TRecentColors {
public:
    explicit TRecentColors(TGIFColorMap& map) : map_(map) {}
    // Tries the remembered colours before the map's linear search. Remembered indices hold only
    // while the map does nothing but grow at its end, so no colour may be removed during this
    // object's life.
    uint8_t IndexOf(const Rgb& c)
    {
        for (int i = 0; i < used_; ++i)
            if (colors_[size_t(i)] == c)
                return indices_[size_t(i)];
        const auto index = uint8_t(map_.FindOrAppendColor(c));
        colors_[size_t(next_)] = c;
        indices_[size_t(next_)] = index;
        // A ring: the ninth colour stored overwrites slot 0, while used_ stays at 8.
        next_ = (next_ + 1) % 8;
        used_ = used_ < 8 ? used_ + 1 : 8;
        return index;
    }

private:
    TGIFColorMap& map_;
    std::array<Rgb, 8> colors_{};
    std::array<uint8_t, 8> indices_{};
    int used_ = 0, next_ = 0;
};

}  // namespace

// Keeps an indexed raster as it is and reduces any other, caches the result in the frame, then
// fills PixelData from that cached copy with one index byte per pixel. An empty raster returns
// right after the frame is cleared.
void TGIFImage::importRaster(TGIFSubImage& frame, const FrameBitmap& raster)
{
    frame.Clear();
    if (raster.empty())
        return;
    frame.SetWidth(raster.width());
    frame.SetHeight(raster.height());
    frame.CachedBitmap = std::make_unique<FrameBitmap>(
        raster.indexed() ? raster : ReduceToPalette(raster, ReductionMethod, DitherKind, QuantizeBits));
    const FrameBitmap& source = *frame.CachedBitmap;
    const int width = frame.Width(), height = frame.Height();
    frame.PixelData.assign(size_t(width) * size_t(height), 0);

    Progress(&frame, psStarting, 0, false, msg::Converting);
    WithEndingReport(&frame, false, msg::Converting, [&] {
        const int bpp = source.bitsPerPixel();
        // The rows below copy indices unchanged, so the colour table has to go in whole and in
        // order.
        if (bpp <= 8)
            appendTable(frame.LocalColorMap, source.colorTable());
        TRecentColors recent(frame.LocalColorMap);
        for (int y = 0; y < height; ++y) {
            if (y % 32 == 0)
                Progress(&frame, psRunning, PercentOf(y, height), false, msg::Converting);
            uint8_t* out = frame.PixelData.data() + size_t(y) * width;
            if (bpp == 8) {
                // Copied row by row because PixelData is packed at exactly width bytes per row,
                // whatever the spacing of the bitmap's rows.
                std::memcpy(out, source.scanLine(y), size_t(width));
            } else if (bpp < 8) {
                for (int x = 0; x < width; ++x)
                    out[x] = uint8_t(source.pixel(x, y));
            } else {
                // Reached when the cached bitmap is still true colour, as with rdNone. The table
                // then grows as colours turn up, and a 257th distinct one throws.
                for (int x = 0; x < width; ++x) {
                    const Color c = source.colorAt(x, y);
                    out[x] = recent.IndexOf({colorR(c), colorG(c), colorB(c)});
                }
            }
        }
    });
}

int TGIFImage::AddFrame(const FrameBitmap& raster)
{
    auto frame = std::make_unique<TGIFSubImage>(*this);
    importRaster(*frame, raster);
    // The frame is handed over only once filled; if the import throws, the unique_ptr destroys it.
    return AddFrame(std::move(frame));
}

void TGIFImage::Assign(const FrameBitmap* raster)
{
    Clear();
    if (raster)
        AddFrame(*raster);
}

void TGIFImage::AssignTo(FrameBitmap& target) const
{
    // The picture is built once and copied from rendered_ afterwards, so frame changes show here
    // only after rendered_ is reset. Without frames, an empty picture is cached.
    if (!rendered_) {
        FrameBitmap picture;
        if (Frames.Count() > 0) {
            const TGIFSubImage& first = Frames[0];
            if (first.CachedBitmap && first.Width() == ScreenHeader.ScreenWidth &&
                first.Height() == ScreenHeader.ScreenHeight) {
                picture = *first.CachedBitmap;
            } else {
                // The first frame's indices at its place on a screen-sized raster.
                picture.resize(ScreenHeader.ScreenWidth, ScreenHeader.ScreenHeight, 8);
                const TGIFColorMap& map = first.ActiveColorMap();
                // All 256 entries are set, so index bytes beyond the map's ColorCount show as
                // black.
                picture.colorTable().assign(256, Rgb{});
                std::copy(map.Colors(), map.Colors() + map.ColorCount(), picture.colorTable().begin());
                for (int y = 0; y < first.Height() && first.Top() + y < picture.height(); ++y) {
                    // Clips at the right edge: a frame 100 wide at Left 30 on a 120-wide screen
                    // copies 90 bytes per row. A frame starting at or past that edge gives 0 or
                    // less and copies nothing.
                    const int w = std::min(first.Width(), picture.width() - first.Left());
                    if (w > 0)
                        std::memcpy(picture.scanLine(first.Top() + y) + first.Left(),
                                    first.PixelData.data() + size_t(y) * first.Width(), size_t(w));
                }
            }
        }
        rendered_ = std::move(picture);
    }
    target = *rendered_;
}

}  // namespace fw::gif
