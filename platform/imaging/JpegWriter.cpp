/*
 * Writes a picture as a JPEG through libjpeg, with an optional Exif block built by libexif. The
 * 24-bit copy and the Exif bytes are made before the file is opened; compress then feeds the rows
 * to libjpeg one at a time. A libjpeg error leaves by longjmp into compress, which throws it as an
 * exception, and writeJpeg closes the file and throws again with the path. The file is committed
 * only once fclose has succeeded, since buffered data may fail to reach the disk as late as that.
 */
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <libexif/exif-data.h>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// base has to stay the first member: libjpeg hands back a pointer to it, which onError casts to
// the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which ends the program. libjpeg does not expect this
// function to return, so it stores the text and jumps.
void onError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

void addText(ExifData* exif, ExifTag tag, const std::string& text)
{
    ExifEntry* entry = exif_entry_new();
    entry->tag = tag;
    entry->format = EXIF_FORMAT_ASCII;
    // The count includes the closing zero that Exif text carries: "abc" takes 4 bytes, and
    // calloc's zeroed memory supplies the last one.
    entry->components = text.size() + 1;
    entry->size = unsigned(text.size() + 1);
    entry->data = static_cast<unsigned char*>(std::calloc(1, entry->size));  // freed with the entry
    std::memcpy(entry->data, text.data(), text.size());
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    // The directory took its own reference when the entry was added, so this drops only ours.
    exif_entry_unref(entry);
}

// The APP1 block with Make, Model and Software.
std::vector<uint8_t> exifBlock(const WriterSettings& settings)
{
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> exif(exif_data_new(), exif_data_unref);
    if (!exif)
        throw std::runtime_error("Cannot build the EXIF block");
    exif_data_set_byte_order(exif.get(), EXIF_BYTE_ORDER_INTEL);
    exif_data_set_data_type(exif.get(), EXIF_DATA_TYPE_COMPRESSED);
    addText(exif.get(), EXIF_TAG_MAKE, settings.exifMake);
    addText(exif.get(), EXIF_TAG_MODEL, settings.exifModel);
    addText(exif.get(), EXIF_TAG_SOFTWARE, settings.exifSoftware);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    // libexif allocates the buffer; it is copied into the vector and then released with free.
    exif_data_save_data(exif.get(), &data, &size);
    if (!data)
        throw std::runtime_error("Cannot build the EXIF block");
    std::vector<uint8_t> block(data, data + size);
    std::free(data);
    return block;
}

// Kept apart from writeJpeg so no object with a destructor lives across setjmp.
void compress(FILE* out, const FrameBitmap& image, const WriterSettings& settings, const std::vector<uint8_t>& exif)
{
    jpeg_compress_struct info;
    ErrorManager err;
    // The error manager and the jump target have to be ready before jpeg_create_compress, which
    // can itself report an error.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        // Thrown from this frame, after the jump, so the exception does not have to unwind through
        // libjpeg's C code.
        throw std::runtime_error(std::string("JPEG: ") + err.message);
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;  // our rows as they are
    // The defaults depend on in_color_space, so that is set first. They also reset the quality
    // tables, so the quality comes after.
    jpeg_set_defaults(&info);
    // Out-of-range qualities are clamped: 0 becomes 1 and 150 becomes 100. TRUE keeps the tables
    // within baseline JPEG's 8-bit limit.
    jpeg_set_quality(&info, settings.jpegQuality < 1 ? 1 : settings.jpegQuality > 100 ? 100 : settings.jpegQuality, TRUE);
    // An Exif file starts with its APP1 block in place of the JFIF one.
    info.write_JFIF_header = exif.empty() ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // Extra markers have to go between jpeg_start_compress and the first scanline.
    if (!exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which drives the loop. The cast is needed
        // as libjpeg's row type is not const, though it only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(image.scanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}
}  // namespace

void writeJpeg(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    // Checked first, so a picture that is too large costs no conversion and opens no file.
    if (picture.width() > JPEG_MAX_DIMENSION || picture.height() > JPEG_MAX_DIMENSION)
        throw std::runtime_error("The picture is too large for a JPEG file");
    const FrameBitmap image = toTrueColor(picture);
    const std::vector<uint8_t> exif = settings.writeExif ? exifBlock(settings) : std::vector<uint8_t>{};
    AtomicFile file(path);
    FILE* out = file.open();
    if (!out)
        throw writeFailure(path);
    errno = 0;
    try {
        compress(out, image, settings, exif);
    } catch (const std::exception& e) {
        std::fclose(out);
        throw writeFailure(path, e.what());
    }
    if (std::fclose(out) != 0)
        throw writeFailure(path);
    file.commit();
}

}  // namespace fw::imaging
