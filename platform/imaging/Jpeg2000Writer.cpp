/*
 * Writes a picture as lossless JPEG 2000 through OpenJPEG, either as a JP2 file or as a bare J2K
 * codestream; the two entry points differ only in the codec they ask for. The picture is brought
 * to 24 bits, split into three component planes and encoded into a stream laid over the FILE that
 * AtomicFile opened. The codec is set up before the file is opened, so refused parameters touch no
 * file. The commit comes only after both the encoding and the close have succeeded.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <openjpeg.h>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
// Keeps the first message of a failed run and drops later ones. Trailing newlines go because the
// text ends up inside an exception's message.
void onError(const char* message, void* data)
{
    std::string& error = *static_cast<std::string*>(data);
    if (error.empty())
        error = message;
    while (!error.empty() && error.back() == '\n')
        error.pop_back();
}

// An output stream on a file we hold (OpenJPEG's own opens one by name).
opj_stream_t* streamTo(std::FILE* file)
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    if (!stream)
        return nullptr;
    // No free function is given: the stream does not own the file, and writeJpeg2000 closes it.
    opj_stream_set_user_data(stream, file, nullptr);
    opj_stream_set_write_function(stream, [](void* buffer, OPJ_SIZE_T size, void* f) -> OPJ_SIZE_T {
        // OpenJPEG takes -1 as a write error, so a short write, as on a full disk, fails the
        // encoding.
        const size_t written = std::fwrite(buffer, 1, size, static_cast<std::FILE*>(f));
        return written == size ? written : OPJ_SIZE_T(-1);
    });
    opj_stream_set_skip_function(stream, [](OPJ_OFF_T size, void* f) -> OPJ_OFF_T {
        return fseeko(static_cast<std::FILE*>(f), size, SEEK_CUR) == 0 ? size : -1;
    });
    // Needed for JP2, where OpenJPEG goes back to fill in a box length it knows only once the
    // codestream is written.
    opj_stream_set_seek_function(stream, [](OPJ_OFF_T at, void* f) -> OPJ_BOOL {
        return fseeko(static_cast<std::FILE*>(f), at, SEEK_SET) == 0;
    });
    return stream;
}

// Lossless (the reversible 5/3 wavelet): the format has no quality setting
// among ours, and this keeps every pixel.
void writeJpeg2000(const FrameBitmap& picture, const std::string& path, OPJ_CODEC_FORMAT format)
{
    const FrameBitmap image = toTrueColor(picture);
    const auto width = OPJ_UINT32(image.width()), height = OPJ_UINT32(image.height());

    opj_image_cmptparm_t parts[3] = {};
    // Each component is unsigned 8-bit at full resolution; a dx or dy of 2 would mean subsampling.
    for (auto& p : parts) {
        p.dx = p.dy = 1;
        p.w = width;
        p.h = height;
        p.prec = 8;
        p.sgnd = 0;
    }
    std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)> jp(
        opj_image_create(3, parts, OPJ_CLRSPC_SRGB), opj_image_destroy);
    if (!jp)
        throw std::runtime_error("JPEG 2000: out of memory");
    // The image area has to be set by hand: opj_image_create takes only the component sizes. It
    // starts at 0, 0.
    jp->x1 = width;
    jp->y1 = height;
    for (OPJ_UINT32 y = 0; y < height; ++y) {
        // Rows are blue, green, red and the planes red, green, blue: component 0 reads byte 2 of
        // the pixel, component 2 reads byte 0.
        const uint8_t* row = image.scanLine(int(y));
        for (OPJ_UINT32 x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                jp->comps[c].data[y * width + x] = row[x * 3 + 2 - unsigned(c)];
    }

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    // With a single layer, rate 0 means no compression target, so nothing is discarded. The colour
    // transform switched on below is the reversible one here, so it loses nothing either.
    params.tcp_rates[0] = 0;
    params.cp_disto_alloc = 1;
    params.tcp_mct = 1;
    // Each resolution level halves the picture; small pictures take fewer.
    int levels = 1;
    // A shorter side of 5 gives 5 >> 1 = 2, 5 >> 2 = 1, 5 >> 3 = 0, so 3 levels; from 32 pixels up
    // it is the full 6.
    while (levels < 6 && (std::min(width, height) >> levels) > 0)
        ++levels;
    params.numresolution = levels;

    // Declared before the codec, which holds its address for onError, so it is destroyed after it.
    std::string error;
    std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)> codec(opj_create_compress(format), opj_destroy_codec);
    opj_set_error_handler(codec.get(), onError, &error);
    if (!opj_setup_encoder(codec.get(), &params, jp.get()))
        throw std::runtime_error("JPEG 2000: " + error);

    AtomicFile file(path);
    std::FILE* out = file.open();
    if (!out)
        throw writeFailure(path);
    std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)> stream(streamTo(out), opj_stream_destroy);
    errno = 0;
    const bool ok = stream && opj_start_compress(codec.get(), jp.get(), stream.get()) &&
                    opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
    // The stream's callbacks use the file, so the stream goes first. errno is then saved because
    // fclose may overwrite it, and put back before writeFailure is called.
    stream.reset();
    const int why = errno;
    const bool closed = std::fclose(out) == 0;
    if (!ok) {
        errno = why;
        throw writeFailure(path, error);
    }
    if (!closed)
        throw writeFailure(path);
    file.commit();
}
}  // namespace

void writeJp2(const FrameBitmap& picture, const std::string& path, const WriterSettings&)
{
    writeJpeg2000(picture, path, OPJ_CODEC_JP2);
}

void writeJ2k(const FrameBitmap& picture, const std::string& path, const WriterSettings&)
{
    writeJpeg2000(picture, path, OPJ_CODEC_J2K);
}

}  // namespace fw::imaging
