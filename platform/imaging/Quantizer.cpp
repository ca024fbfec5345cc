#include "platform/imaging/Quantizer.h"

#include <libimagequant.h>
#include <omp.h>

#include <new>
#include <stdexcept>

namespace fw::imaging {
namespace {

// libimagequant spreads its short loops over OpenMP threads, which spin
// while they wait and take the core the decoder's threads need; the
// pictures themselves are the better unit to spread. Set for the thread
// that calls in.
void oneThreadHere()
{
    omp_set_num_threads(1);
}

// libimagequant reads RGBA rows; ours are blue-green-red, 24 or 32 bits.
// Pixels a mask marks are left out as transparent. It may be given every
// `step`th row only, from row `first`.
struct RowSource {
    const FrameBitmap* picture;
    const std::vector<uint8_t>* leftOut = nullptr;
    int first = 0, step = 1;
};

void readRow(liq_color out[], int row, int width, void* user)
{
    const RowSource& source = *static_cast<RowSource*>(user);
    const FrameBitmap& picture = *source.picture;
    row = source.first + row * source.step;
    const uint8_t* in = picture.scanLine(row);
    const int step = picture.bitsPerPixel() / 8;
    for (int x = 0; x < width; ++x, in += step)
        out[x] = liq_color{in[2], in[1], in[0], 255};
    if (!source.leftOut)
        return;
    const uint8_t* leftOut = source.leftOut->data() + size_t(row) * size_t(width);
    for (int x = 0; x < width; ++x)
        if (leftOut[x])
            out[x] = liq_color{0, 0, 0, 0};
}

// Keeps the true-colour form and its row source alive for as long as the
// quantizer's image reads from them.
class Image {
public:
    Image(liq_attr* attr, const FrameBitmap& picture, const std::vector<uint8_t>* leftOut = nullptr, int first = 0,
          int step = 1)
        : trueColour_(picture.indexed() ? picture.converted(24) : FrameBitmap()),
          source_{picture.indexed() ? &trueColour_ : &picture, leftOut, first, step}
    {
        if (leftOut && leftOut->size() != size_t(picture.width()) * size_t(picture.height()))
            throw std::logic_error("a mask of another size");
        image_ = liq_image_create_custom(attr, readRow, &source_, picture.width(),
                                          (picture.height() - first + step - 1) / step, 0);
        if (!image_)
            throw std::runtime_error("the picture cannot be quantized");
    }
    ~Image()
    {
        if (image_)
            liq_image_destroy(image_);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    liq_image* get() const { return image_; }

private:
    FrameBitmap trueColour_;
    RowSource source_;
    liq_image* image_ = nullptr;
};

std::vector<Rgb> paletteOf(liq_result* result)
{
    const liq_palette* palette = liq_get_palette(result);
    std::vector<Rgb> colours;
    for (unsigned i = 0; i < palette->count; ++i)
        colours.push_back(Rgb{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    return colours;
}

}  // namespace

Quantizer::Quantizer(int maxColours)
{
    oneThreadHere();
    attr_ = liq_attr_create();
    if (!attr_)
        throw std::bad_alloc();
    liq_set_max_colors(attr_, maxColours);
    // Pictures are counted with their noise and edge maps (the default
    // speed), which weigh flat areas above noisy ones. Counted without them,
    // the bench's zoom lost the red its first 30 pictures show at one side to
    // the detail elsewhere: 28.7 dB where it is 39.5.
    histogram_ = liq_histogram_create(attr_);
    if (!histogram_) {
        liq_attr_destroy(attr_);
        throw std::bad_alloc();
    }
}

Quantizer::~Quantizer()
{
    own_.reset();
    liq_histogram_destroy(histogram_);
    liq_attr_destroy(attr_);
}

void Quantizer::addPicture(const FrameBitmap& picture)
{
    if (picture.empty())
        return;
    oneThreadHere();
    // Past the first kWholePictures, each picture is counted from every
    // other row, odd and even rows in turn: neighbouring pictures of a clip
    // are much alike, so a long strip's palette comes out as good from half
    // the pixels, made in half the time (an unchanging one-pixel line is
    // still counted every other time). A short strip, and the sample size
    // fitting predicts from, keep every pixel.
    const int step = pictures_ < kWholePictures || picture.height() < 2 ? 1 : 2;
    Image image(attr_, picture, nullptr, step == 2 ? pictures_ % 2 : 0, step);
    ++pictures_;
    if (liq_histogram_add_image(histogram_, attr_, image.get()) != LIQ_OK)
        throw std::runtime_error("the picture cannot be quantized");
}

void Quantizer::makePalette()
{
    // Nothing else runs while a long strip's palette is made, and its
    // k-means passes spread well. A short strip's (fitting's samples, made
    // again and again) is quick on one thread, where a second would mostly
    // wait, spinning (libgomp). Never more than two: libimagequant splits
    // its sums by their number, and the palette must not depend on the machine.
    omp_set_num_threads(pictures_ > kWholePictures ? 2 : 1);
    liq_result* made = nullptr;
    const liq_error result = liq_histogram_quantize(histogram_, attr_, &made);
    oneThreadHere();
    if (result != LIQ_OK || !made)
        throw std::runtime_error("no palette could be made");
    const liq_palette* madePalette = liq_get_palette(made);
    colours_.assign(madePalette->entries, madePalette->entries + madePalette->count);
    liq_result_destroy(made);
    own_.reset();
    own_ = remapper();
}

const std::vector<Rgb>& Quantizer::palette() const
{
    static const std::vector<Rgb> none;
    return own_ ? own_->palette() : none;
}

FrameBitmap Quantizer::remap(const FrameBitmap& picture, bool dither)
{
    if (!own_)
        throw std::logic_error("remap before the palette is made");
    return own_->remap(picture, dither);
}

std::unique_ptr<Remapper> Quantizer::remapper() const
{
    if (colours_.empty())
        throw std::logic_error("remap before the palette is made");
    return std::unique_ptr<Remapper>(new Remapper(attr_, colours_));
}

Remapper::Remapper(liq_attr* attr, const std::vector<liq_color>& colours)
{
    oneThreadHere();
    attr_ = liq_attr_copy(attr);
    if (!attr_)
        throw std::bad_alloc();
    // Remapping refines a palette towards each picture it maps; a palette
    // shared by many pictures must stay as it is, so its colours go into a
    // result of their own as fixed colours.
    liq_histogram* fixed = liq_histogram_create(attr_);
    std::vector<liq_histogram_entry> entries;
    for (const liq_color& c : colours) {
        liq_histogram_add_fixed_color(fixed, c, 0);
        entries.push_back(liq_histogram_entry{c, 1});
    }
    const bool ok = fixed && liq_histogram_add_colors(fixed, attr_, entries.data(), int(entries.size()), 0) == LIQ_OK &&
                    liq_histogram_quantize(fixed, attr_, &result_) == LIQ_OK && result_;
    if (fixed)
        liq_histogram_destroy(fixed);
    if (!ok) {
        liq_attr_destroy(attr_);
        throw std::runtime_error("no palette could be made");
    }
    palette_ = paletteOf(result_);
}

Remapper::~Remapper()
{
    liq_result_destroy(result_);
    liq_attr_destroy(attr_);
}

FrameBitmap Remapper::remap(const FrameBitmap& picture, bool dither)
{
    FrameBitmap out(picture.width(), picture.height(), 8);
    out.colorTable() = palette_;
    if (picture.empty())
        return out;
    oneThreadHere();
    liq_set_dithering_level(result_, dither ? 1.0f : 0.0f);
    Image image(attr_, picture);
    std::vector<unsigned char*> rows(size_t(out.height()));
    for (int y = 0; y < out.height(); ++y)
        rows[size_t(y)] = out.scanLine(y);
    if (liq_write_remapped_image_rows(result_, image.get(), rows.data()) != LIQ_OK)
        throw std::runtime_error("the picture cannot be remapped");
    return out;
}

FramePalette::FramePalette(const FrameBitmap& picture, const std::vector<uint8_t>& still, int maxColours)
{
    oneThreadHere();
    attr_ = liq_attr_create();
    if (!attr_)
        throw std::bad_alloc();
    liq_set_max_colors(attr_, maxColours);
    // A palette is made for every frame, so its cost counts: speed 5 still
    // remaps with the dithering map of the slower speeds. On a grainy 720p
    // clip it showed as much as the default speed (0.03 dB less) in 15 % less
    // time; speed 6 lost 0.6 dB.
    liq_set_speed(attr_, 5);
    try {
        Image image(attr_, picture, &still);
        if (liq_image_quantize(image.get(), attr_, &result_) != LIQ_OK || !result_)
            throw std::runtime_error("the picture cannot be quantized");
    } catch (...) {
        liq_attr_destroy(attr_);
        throw;
    }
}

FramePalette::~FramePalette()
{
    liq_result_destroy(result_);
    liq_attr_destroy(attr_);
}

FrameBitmap FramePalette::remap(const FrameBitmap& picture, const std::vector<uint8_t>& kept, bool dither,
                                int& keptIndex)
{
    oneThreadHere();
    FrameBitmap out(picture.width(), picture.height(), 8);
    liq_set_dithering_level(result_, dither ? 1.0f : 0.0f);
    Image image(attr_, picture, &kept);
    std::vector<unsigned char*> rows(size_t(out.height()));
    for (int y = 0; y < out.height(); ++y)
        rows[size_t(y)] = out.scanLine(y);
    if (liq_write_remapped_image_rows(result_, image.get(), rows.data()) != LIQ_OK)
        throw std::runtime_error("the picture cannot be remapped");
    // Read after remapping, which refines the palette towards the picture.
    const liq_palette* palette = liq_get_palette(result_);
    std::vector<Rgb>& table = out.colorTable();
    table.clear();
    keptIndex = -1;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        table.push_back(Rgb{c.r, c.g, c.b});
        if (c.a == 0)
            keptIndex = int(i);
    }
    // A palette made while nothing looked still has no transparent entry.
    if (keptIndex < 0) {
        if (table.size() >= 256)
            throw std::logic_error("no room for the kept pixels' entry");
        keptIndex = int(table.size());
        table.push_back(Rgb{0, 0, 0});
    }
    for (int y = 0; y < out.height(); ++y) {
        uint8_t* row = out.scanLine(y);
        const uint8_t* keptRow = kept.data() + size_t(y) * size_t(out.width());
        for (int x = 0; x < out.width(); ++x)
            if (keptRow[x])
                row[x] = uint8_t(keptIndex);
    }
    return out;
}

FrameBitmap quantizePicture(const FrameBitmap& picture, int maxColours, bool dither)
{
    if (picture.empty())
        return FrameBitmap(picture.width(), picture.height(), 8);
    Quantizer quantizer(maxColours);
    quantizer.addPicture(picture);
    quantizer.makePalette();
    return quantizer.remap(picture, dither);
}

}  // namespace fw::imaging
