#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>

#include <openjpeg.h>

#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

namespace {
void onError(const char* message, void* data)
{
    std::string& error = *static_cast<std::string*>(data);
    if (error.empty())
        error = message;
    while (!error.empty() && error.back() == '\n')
        error.pop_back();
}

// Lossless (the reversible 5/3 wavelet): the format has no quality setting
// among ours, and this keeps every pixel.
void writeJpeg2000(const FrameBitmap& picture, const std::string& path, OPJ_CODEC_FORMAT format)
{
    const FrameBitmap image = toTrueColor(picture);
    const auto width = OPJ_UINT32(image.width()), height = OPJ_UINT32(image.height());

    opj_image_cmptparm_t parts[3] = {};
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
    jp->x1 = width;
    jp->y1 = height;
    for (OPJ_UINT32 y = 0; y < height; ++y) {
        const uint8_t* row = image.scanLine(int(y));
        for (OPJ_UINT32 x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                jp->comps[c].data[y * width + x] = row[x * 3 + 2 - unsigned(c)];
    }

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0;
    params.cp_disto_alloc = 1;
    params.tcp_mct = 1;
    // Each resolution level halves the picture; small pictures take fewer.
    int levels = 1;
    while (levels < 6 && (std::min(width, height) >> levels) > 0)
        ++levels;
    params.numresolution = levels;

    std::string error;
    std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)> codec(opj_create_compress(format), opj_destroy_codec);
    opj_set_error_handler(codec.get(), onError, &error);
    if (!opj_setup_encoder(codec.get(), &params, jp.get()))
        throw std::runtime_error("JPEG 2000: " + error);

    AtomicFile file(path);
    std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)> stream(
        opj_stream_create_default_file_stream(file.tempPath().c_str(), OPJ_FALSE), opj_stream_destroy);
    if (!stream)
        throw writeFailure(path);
    errno = 0;
    const bool ok = opj_start_compress(codec.get(), jp.get(), stream.get()) &&
                    opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
    stream.reset();  // closes the file
    if (!ok)
        throw writeFailure(path, error);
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
