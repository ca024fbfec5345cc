/*
 * Writes a picture as a PNG through libpng, as a palette image for an indexed depth and as RGB for
 * 24 bits. writePng sets up the row pointers and the colour table, then encode runs libpng and
 * reports failure by its return value and the error text. The file is committed only when both the
 * encoding and the close succeed.
 */
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <png.h>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// libpng requires that an error handler does not return. The text is copied first, into the string
// owned by writePng, which outlives the jump.
void onError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Without a handler libpng would print its warnings to standard error.
void onWarning(png_structp, png_const_charp) {}

// Kept apart from writePng so no object with a destructor lives across
// setjmp: libpng's errors longjmp back there, past any destructor.
bool encode(FILE* out, const FrameBitmap& image, const std::vector<png_bytep>& rows,
            const std::vector<png_color>& table, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Serves both failures: if png itself is null the call does nothing, otherwise it frees
        // the struct that lacks its info.
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    const bool indexed = image.indexed();
    // PNG counts bits per sample, so true colour is 8 here, not 24; a palette image has one sample
    // per pixel and passes its own depth.
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()),
                 indexed ? image.bitsPerPixel() : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
        png_set_PLTE(png, info, table.data(), int(table.size()));
    png_write_info(png, info);
    if (!indexed)
        png_set_bgr(png);  // our rows are blue, green, red
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

void writePng(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    const FrameBitmap image = toDepth(picture, settings.depth());
    // The pointers lead into image's own memory, so image has to live until encode returns.
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height(); ++y)
        rows.push_back(const_cast<png_bytep>(image.scanLine(y)));
    std::vector<png_color> table;
    for (const Rgb& c : image.colorTable())
        table.push_back({c.r, c.g, c.b});

    AtomicFile file(path);
    FILE* out = file.open();
    if (!out)
        throw writeFailure(path);
    std::string error;
    errno = 0;
    const bool encoded = encode(out, image, rows, table, error);
    // fclose stands on the left so that it runs in either case. Its failure is reported only if
    // the encoding worked; otherwise the libpng error below is the one to show.
    if (std::fclose(out) != 0 && encoded)
        throw writeFailure(path);
    if (!encoded)
        throw writeFailure(path, "PNG: " + error);
    file.commit();
}

}  // namespace fw::imaging
