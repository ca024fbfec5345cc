// Run-time binding of the FFmpeg libraries. The program compiles against the
// libav* 5.1 headers but links none of them: load() opens the shared libraries
// from the folder "LibAV" beside the program (or the system's, for a package
// that carries no such folder) and resolves every function we call, so broken
// or missing libraries are a clear failure, not a start-up crash.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace fw::libav {

// X(library, function): every FFmpeg function the program calls. The library
// names the soname (without ".so.N") the function is resolved from.
#define FW_LIBAV_FUNCTIONS(X)                                  \
    X(avutil, av_log_set_level)                                \
    X(avutil, av_strerror)                                     \
    X(avutil, av_frame_alloc)                                  \
    X(avutil, av_frame_free)                                   \
    X(avutil, av_frame_unref)                                  \
    X(avutil, av_frame_move_ref)                               \
    X(avutil, av_rescale_q)                                    \
    X(avutil, av_get_pix_fmt)                                  \
    X(avutil, av_get_pix_fmt_name)                             \
    X(avutil, av_pix_fmt_desc_get)                             \
    X(avutil, av_image_get_buffer_size)                        \
    X(avutil, av_image_fill_arrays)                            \
    X(avutil, av_image_alloc)                                  \
    X(avutil, av_freep)                                        \
    X(avutil, av_display_rotation_get)                         \
    X(avutil, av_opt_set_int)                                  \
    X(avutil, av_opt_set_double)                               \
    X(avutil, av_dict_get)                                     \
    X(avutil, av_dict_set)                                     \
    X(avutil, av_dict_free)                                    \
    X(avutil, av_opt_set)                                      \
    X(avutil, av_malloc)                                       \
    X(avutil, av_frame_make_writable)                          \
    X(avutil, av_frame_get_buffer)                             \
    X(avcodec, avcodec_find_decoder)                           \
    X(avcodec, avcodec_alloc_context3)                         \
    X(avcodec, avcodec_free_context)                           \
    X(avcodec, avcodec_parameters_to_context)                  \
    X(avcodec, avcodec_open2)                                  \
    X(avcodec, avcodec_send_packet)                            \
    X(avcodec, avcodec_receive_frame)                          \
    X(avcodec, avcodec_flush_buffers)                          \
    X(avcodec, av_packet_alloc)                                \
    X(avcodec, av_packet_free)                                 \
    X(avcodec, av_packet_unref)                                \
    X(avcodec, avcodec_find_encoder_by_name)                   \
    X(avcodec, avcodec_send_frame)                             \
    X(avcodec, avcodec_receive_packet)                         \
    X(avcodec, avcodec_parameters_from_context)                \
    X(avcodec, av_packet_rescale_ts)                           \
    X(avcodec, av_packet_make_writable)                        \
    X(avformat, avformat_open_input)                           \
    X(avformat, avformat_find_stream_info)                     \
    X(avformat, avformat_close_input)                          \
    X(avformat, av_read_frame)                                 \
    X(avformat, avformat_seek_file)                            \
    X(avformat, av_stream_get_side_data)                       \
    X(avformat, av_guess_format)                               \
    X(avformat, avformat_alloc_output_context2)                \
    X(avformat, avformat_new_stream)                           \
    X(avformat, avformat_free_context)                         \
    X(avformat, avformat_write_header)                         \
    X(avformat, av_interleaved_write_frame)                    \
    X(avformat, av_write_trailer)                              \
    X(avformat, avio_alloc_context)                            \
    X(avformat, avio_context_free)                             \
    X(avformat, avio_flush)                                    \
    X(swscale, sws_getContext)                                 \
    X(swscale, sws_getCachedContext)                           \
    X(swscale, sws_alloc_context)                              \
    X(swscale, sws_init_context)                               \
    X(swscale, sws_scale)                                      \
    X(swscale, sws_scale_frame)                                \
    X(swscale, sws_freeContext)                                \
    X(swscale, sws_setColorspaceDetails)                       \
    X(swscale, sws_getCoefficients)                            \
    X(swscale, sws_isSupportedInput)                           \
    X(swscale, sws_isSupportedOutput)

struct Api {
#define FW_LIBAV_FIELD(lib, fn) decltype(&::fn) fn = nullptr;
    FW_LIBAV_FUNCTIONS(FW_LIBAV_FIELD)
#undef FW_LIBAV_FIELD
};

// Opens the FFmpeg libraries by soname from `folder` (dependencies first, each
// RTLD_LOCAL) and resolves every function of Api. When `folder` does not exist
// the system's libraries of the same sonames are opened instead. Idempotent: once it has
// succeeded it returns true at once. On failure nothing stays loaded and
// `error` (when given) names the library or symbol that failed.
bool load(const std::string& folder, std::string* error);

// True once load() has succeeded in this process.
bool loaded();

// The resolved functions; only valid while loaded() is true.
const Api& api();

// FFmpeg's text for an error code.
std::string errorText(int code);

}  // namespace fw::libav
