/*
 * Writes a picture as a TIFF through libtiff: converts it to the wanted depth, sets the tags that
 * the depth and compression call for, then hands over the rows from the top. The tags must come
 * before the first row, since libtiff fixes the layout once writing starts. Output goes to the
 * descriptor of an AtomicFile, which is committed only after the TIFF has been flushed and closed,
 * so an exception on the way skips the commit.
 */
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

#include <tiffio.h>
#include <unistd.h>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
uint16_t compressionTag(TiffCompression c)
{
    switch (c) {
    case TiffCompression::LZW: return COMPRESSION_LZW;
    case TiffCompression::JPEG: return COMPRESSION_JPEG;
    case TiffCompression::Deflate: return COMPRESSION_ADOBE_DEFLATE;
    case TiffCompression::None: break;
    }
    // Reached for None and for a value outside the enum: both are stored uncompressed.
    return COMPRESSION_NONE;
}
}  // namespace

void writeTiff(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    const FrameBitmap image = toDepth(picture, settings.depth());
    const bool trueColor = image.bitsPerPixel() == 24;
    // JPEG holds only 8-bit samples: an indexed picture keeps its depth and
    // is compressed losslessly with LZW instead.
    TiffCompression compression = settings.tiffCompression;
    if (compression == TiffCompression::JPEG && !trueColor)
        compression = TiffCompression::LZW;

    AtomicFile file(path);
    const int fd = file.descriptor();
    if (fd < 0)
        throw writeFailure(path);
    // Closing the TIFF closes the descriptor.
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tif(TIFFFdOpen(fd, file.tempPath().c_str(), "w"), TIFFClose);
    // Without a TIFF the deleter never runs, so the descriptor is closed by hand.
    if (!tif) {
        ::close(fd);
        throw writeFailure(path);
    }
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compressionTag(compression));
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0f);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<uint16_t> red, green, blue;
    if (trueColor) {
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        if (compression == TiffCompression::JPEG) {
            // The file stores YCbCr, but the rows below are RGB: the colour mode makes libtiff
            // convert them, and without it they would be taken as YCbCr already. Quality and
            // colour mode belong to the JPEG codec, so they can be set only after the compression
            // tag.
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(t, TIFFTAG_JPEGQUALITY, settings.tiffJpegQuality);
            TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        } else {
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        }
    } else {
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, image.bitsPerPixel());
        if (image.bitsPerPixel() == 1) {
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);  // index 0 black, 1 white
        } else {
            // The colour map must have an entry for each possible index, so a shorter table is
            // filled up with default colours: 200 colours at 8 bits leave entries 200 to 255 to
            // the filler.
            const size_t entries = size_t(1) << image.bitsPerPixel();
            for (size_t i = 0; i < entries; ++i) {
                const Rgb c = i < image.colorTable().size() ? image.colorTable()[i] : Rgb{};
                // Colour map entries are 16 bits wide. Multiplying by 257 spreads a byte over the
                // full range: 255 becomes 65535 and 128 becomes 32896.
                red.push_back(uint16_t(c.r * 257));
                green.push_back(uint16_t(c.g * 257));
                blue.push_back(uint16_t(c.b * 257));
            }
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        }
    }
    // Strips of 64 rows: whole JPEG blocks, and small enough to stream.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);

    // True-colour rows hold blue first and TIFF wants red first, so each is swapped into this
    // buffer, leaving the picture untouched.
    std::vector<uint8_t> rgb(size_t(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.scanLine(y);
        if (trueColor) {
            for (int x = 0; x < image.width(); ++x) {
                rgb[size_t(x) * 3] = row[x * 3 + 2];
                rgb[size_t(x) * 3 + 1] = row[x * 3 + 1];
                rgb[size_t(x) * 3 + 2] = row[x * 3];
            }
            row = rgb.data();
        }
        if (TIFFWriteScanline(t, const_cast<uint8_t*>(row), uint32_t(y), 0) < 0)
            throw writeFailure(path);
    }
    // Closing reports no errors, so pending data is flushed here, where a failed write can still
    // stop the commit.
    if (!TIFFFlush(t))
        throw writeFailure(path);
    tif.reset();
    file.commit();
}

}  // namespace fw::imaging
