/*
 * Turns a series of bitmaps with durations into one animated file by driving FFmpeg's encoder,
 * muxer and scaler. Frames go through add(): converted to the encoder's pixel layout, stamped with
 * a running millisecond time and sent to the encoder, whose packets drain() passes to the muxer.
 * The muxer's bytes come back through callbacks that write to a temporary file. The encoder and
 * muxer are set up on the first frame, since its size is needed. finish() must follow the last
 * add(): it flushes the encoder, ends the file and moves it onto its name. All of this state sits
 * in Stream, so dropping that object abandons the file.
 */
#include "platform/imaging/AnimationWriter.h"

#include "platform/decoder/LibAV.h"
#include "platform/imaging/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::imaging {
namespace {

struct FormatInfo {
    const char* encoder;
    const char* muxer;
    AVPixelFormat pixels;
    bool evenSize;  // 4:2:0 chroma needs whole pairs of pixels
};

// WebM is handled after the switch, so every path returns a value while the switch still names
// each format.
FormatInfo infoOf(AnimationFormat format)
{
    switch (format) {
    case AnimationFormat::WebP: return {"libwebp_anim", "webp", AV_PIX_FMT_RGB32, false};
    case AnimationFormat::Apng: return {"apng", "apng", AV_PIX_FMT_RGB24, false};
    case AnimationFormat::Mp4: return {"libx264", "mp4", AV_PIX_FMT_YUV420P, true};
    case AnimationFormat::WebM: break;
    }
    return {"libvpx-vp9", "webm", AV_PIX_FMT_YUV420P, true};
}

// Frame times are counted in milliseconds, so any delay the GIF can hold is kept.
constexpr AVRational kMilliseconds{1, 1000};
constexpr int kIoBufferSize = 1 << 16;

}  // namespace

const char* animationEncoderName(AnimationFormat format) { return infoOf(format).encoder; }

// The loaded() test must come first, because the lookups below it go through the library table.
// The same FormatInfo is used later by add(), so what is checked here is what gets opened.
std::string animationUnavailable(AnimationFormat format)
{
    if (!libav::loaded())
        return "the FFmpeg libraries are not loaded";
    const auto& av = libav::api();
    const FormatInfo info = infoOf(format);
    if (!av.avcodec_find_encoder_by_name(info.encoder))
        return std::string("FFmpeg has no ") + info.encoder + " encoder";
    if (!av.av_guess_format(info.muxer, nullptr, nullptr))
        return std::string("FFmpeg has no ") + info.muxer + " muxer";
    return {};
}

// Everything FFmpeg holds for one file. The muxer writes through our own I/O
// on the temporary file's descriptor, so every write is checked here and the
// file is never opened again by name for writing.
struct AnimationWriter::Stream {
    // descriptor() gives a duplicate that this object must close itself. If it fails, the throw
    // skips ~Stream, but the already built `file` member is still destroyed and removes the
    // temporary file.
    explicit Stream(const std::string& path) : file(path), fd(file.descriptor())
    {
        if (fd < 0)
            throw writeFailure(path);
    }
    // Also runs after a setup that stopped halfway, so each pointer may still be null. The I/O
    // context is released before the format context, which does not free a custom one. `file` is
    // destroyed after this body, so the temporary file goes last unless it was committed.
    ~Stream()
    {
        const auto& av = libav::api();
        if (format) {
            if (format->pb) {
                // The buffer is freed through the context and not through the pointer first given
                // to it, because FFmpeg may have replaced it meanwhile.
                av.av_freep(&format->pb->buffer);
                av.avio_context_free(&format->pb);
            }
            av.avformat_free_context(format);
        }
        av.avcodec_free_context(&codec);
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.sws_freeContext(scaler);
        if (fd >= 0)
            ::close(fd);
    }

    // Called by FFmpeg when its buffer is to be written. A write may take only part: if 40000 of
    // 65536 bytes go out, the next turn asks for the remaining 25536. Returns the full size or a
    // negative error.
    static int writeBytes(void* opaque, uint8_t* bytes, int size)
    {
        auto* s = static_cast<Stream*>(opaque);
        for (int done = 0; done < size;) {
            const ssize_t n = ::write(s->fd, bytes + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write of zero bytes counts as a full disk; otherwise the loop would never end.
                // The errno is kept here so that failWith can name the system's reason instead of
                // FFmpeg's code.
                s->writeErrno = n < 0 ? errno : ENOSPC;
                return AVERROR(s->writeErrno);
            }
            done += int(n);
        }
        return size;
    }
    // Lets the muxer go back and fill in values known only later. AVSEEK_SIZE is a question about
    // the file's size and must not move the position.
    static int64_t seekBytes(void* opaque, int64_t offset, int whence)
    {
        auto* s = static_cast<Stream*>(opaque);
        if (whence & AVSEEK_SIZE) {
            struct stat st {};
            return ::fstat(s->fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
        }
        // AVSEEK_FORCE is FFmpeg's own flag and means nothing to lseek, so it is masked off.
        const off_t at = ::lseek(s->fd, offset, whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : int64_t(at);
    }

    // Declared before fd, because fd is initialised from it.
    AtomicFile file;
    int fd;
    int writeErrno = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // Start time of the next frame: the sum of the durations so far, in milliseconds.
    int64_t nextPts = 0;
    int lastDuration = 0;
    std::map<int64_t, int> durations;  // of the frames the encoder still holds, by time
};

// Both checks come before the Stream is made, so an unsupported format creates no temporary file.
AnimationWriter::AnimationWriter(std::string path, AnimationFormat format, const AnimationSettings& settings)
    : path_(std::move(path)), format_(format), settings_(settings)
{
    if (!libav::loaded())
        throw std::runtime_error("Cannot write \"" + path_ + "\": the FFmpeg libraries are not loaded");
    if (const std::string why = animationUnavailable(format_); !why.empty())
        throw std::runtime_error("Cannot write \"" + path_ + "\": " + why);
    stream_ = std::make_unique<Stream>(path_);
}

// Defined here because unique_ptr needs the complete Stream to delete it.
AnimationWriter::~AnimationWriter() = default;

namespace {

// A saved write error wins over FFmpeg's code. It is put back into errno because writeFailure
// reads the reason from there. Callers pass 0 where no file writing is involved.
[[noreturn]] void failWith(const std::string& path, int writeErrno, const std::string& what, int code)
{
    if (writeErrno) {
        errno = writeErrno;
        throw writeFailure(path);
    }
    throw std::runtime_error("Cannot write \"" + path + "\": " + what + ": " + libav::errorText(code));
}

void setOption(AVDictionary** options, const char* key, const std::string& value)
{
    libav::api().av_dict_set(options, key, value.c_str(), 0);
}

// The encoder's own options for each format: WebP's quality, a compact APNG,
// and for the videos a constant quality near the GIF's look.
AVDictionary* encoderOptions(AnimationFormat format, const AnimationSettings& settings)
{
    // A null dictionary is an empty one; the first av_dict_set allocates it. The caller frees the
    // result.
    AVDictionary* options = nullptr;
    switch (format) {
    case AnimationFormat::WebP:
        // For lossless WebP libwebp reads the quality as effort: its default one then.
        setOption(&options, "lossless", settings.webpLossless ? "1" : "0");
        setOption(&options, "quality", settings.webpLossless ? "75" : std::to_string(std::clamp(settings.webpQuality, 0, 100)));
        break;
    case AnimationFormat::Apng: setOption(&options, "pred", "mixed"); break;
    case AnimationFormat::Mp4: setOption(&options, "crf", "20"); break;
    case AnimationFormat::WebM:
        setOption(&options, "crf", "32");
        // With a zero bitrate VP9 is steered by crf alone, which gives constant quality.
        setOption(&options, "b", "0");
        setOption(&options, "deadline", "good");
        setOption(&options, "cpu-used", "4");
        setOption(&options, "row-mt", "1");
        break;
    }
    return options;
}

AVDictionary* muxerOptions(AnimationFormat format, const AnimationSettings& settings)
{
    AVDictionary* options = nullptr;
    // 0 means for ever and passes unchanged; 70000 plays become 65535, the most a 16-bit count can
    // hold.
    const std::string plays = std::to_string(std::clamp(settings.plays, 0, 65535));
    switch (format) {
    case AnimationFormat::WebP: setOption(&options, "loop", plays); break;
    case AnimationFormat::Apng: setOption(&options, "plays", plays); break;
    // The index goes before the frames, so a browser plays the file while it loads.
    case AnimationFormat::Mp4: setOption(&options, "movflags", "+faststart"); break;
    case AnimationFormat::WebM: break;
    }
    return options;
}

// libwebp's animation encoder guesses the last frame's duration from the
// ones before; the whole file comes as one packet, whose last frame chunk
// (ANMF: position, size, then a 24-bit duration) gets the real one.
void setLastWebpDuration(uint8_t* data, size_t size, int durationMs)
{
    uint8_t* last = nullptr;
    // Starts after the 12-byte RIFF header and steps from chunk to chunk, each with a 4-byte name
    // and a 4-byte little-endian length.
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = data[at + 4] | (data[at + 5] << 8) | (data[at + 6] << 16) | (uint32_t(data[at + 7]) << 24);
        // The frame header is 16 bytes and the duration sits at bytes 12 to 14 of it, so a shorter
        // or cut-off chunk is passed over. Later matches replace earlier ones, which leaves the
        // last frame.
        if (std::equal(data + at, data + at + 4, "ANMF") && length >= 16 && at + 8 + 16 <= size)
            last = data + at + 8 + 12;
        // Chunks are padded to an even length: a length of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + size_t(length) + (length & 1);
    }
    if (last) {
        // Capped to what 24 bits hold. 300 ms is stored as the bytes 0x2C, 0x01, 0x00.
        const int ms = std::min(durationMs, 0xFFFFFF);
        last[0] = uint8_t(ms);
        last[1] = uint8_t(ms >> 8);
        last[2] = uint8_t(ms >> 16);
    }
}

}  // namespace

void AnimationWriter::add(const FrameBitmap& picture, int durationMs)
{
    if (!stream_)
        throw std::runtime_error("Cannot write \"" + path_ + "\": the animation is already finished");
    Stream& s = *stream_;
    const auto& av = libav::api();
    const FormatInfo info = infoOf(format_);
    if (!s.codec) {
        int width = picture.width(), height = picture.height();
        if (info.evenSize) {
            // Clearing the lowest bit rounds down, so 101 becomes 100; a width of 1 would become 0
            // and is raised to 2.
            width = std::max(2, width & ~1);
            height = std::max(2, height & ~1);
        }
        const AVCodec* encoder = av.avcodec_find_encoder_by_name(info.encoder);
        s.codec = av.avcodec_alloc_context3(encoder);
        s.frame = av.av_frame_alloc();
        s.packet = av.av_packet_alloc();
        if (!s.codec || !s.frame || !s.packet)
            throw std::bad_alloc();
        s.codec->width = width;
        s.codec->height = height;
        s.codec->pix_fmt = info.pixels;
        s.codec->time_base = kMilliseconds;
        s.codec->sample_aspect_ratio = AVRational{1, 1};
        if (info.pixels == AV_PIX_FMT_YUV420P) {
            // What swscale makes of RGB by default: BT.601, limited range.
            s.codec->color_range = AVCOL_RANGE_MPEG;
            s.codec->colorspace = AVCOL_SPC_SMPTE170M;
            s.codec->color_primaries = AVCOL_PRI_SMPTE170M;
            s.codec->color_trc = AVCOL_TRC_SMPTE170M;
        }
        int r = av.avformat_alloc_output_context2(&s.format, nullptr, info.muxer, s.file.tempPath().c_str());
        if (r < 0 || !s.format)
            failWith(path_, 0, std::string("cannot set up the ") + info.muxer + " muxer", r);
        // Must be set before the encoder is opened: such muxers want the codec headers once, up
        // front, and not repeated in the packets.
        if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
            s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = encoderOptions(format_, settings_);
        r = av.avcodec_open2(s.codec, encoder, &options);
        // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed
        // whether or not opening worked.
        av.av_dict_free(&options);
        if (r < 0)
            failWith(path_, 0, std::string("cannot open the ") + info.encoder + " encoder", r);

        AVStream* stream = av.avformat_new_stream(s.format, nullptr);
        auto* buffer = static_cast<unsigned char*>(av.av_malloc(kIoBufferSize));
        if (!stream || !buffer)
            throw std::bad_alloc();
        // The 1 makes the context writable. The callbacks get &s, which stays valid because the
        // Stream lives on the heap for as long as the context does.
        s.format->pb = av.avio_alloc_context(buffer, kIoBufferSize, 1, &s, nullptr, Stream::writeBytes,
                                             Stream::seekBytes);
        if (!s.format->pb) {
            // No context owns the buffer yet, so ~Stream could not find it.
            av.av_freep(&buffer);
            throw std::bad_alloc();
        }
        // Bit-exact: no random identifiers (Matroska's segment and track ids), so the
        // same frames and choices make the same file, from the window or the converter.
        s.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
        // Only a wish: writing the header may choose another time base, which is why drain()
        // rescales each packet.
        stream->time_base = kMilliseconds;
        // Copied after the encoder is opened, when its global headers exist.
        av.avcodec_parameters_from_context(stream->codecpar, s.codec);
        options = muxerOptions(format_, settings_);
        r = av.avformat_write_header(s.format, &options);
        av.av_dict_free(&options);
        if (r < 0)
            failWith(path_, s.writeErrno, "cannot start the file", r);

        s.frame->format = info.pixels;
        s.frame->width = width;
        s.frame->height = height;
        if ((r = av.av_frame_get_buffer(s.frame, 0)) < 0)
            failWith(path_, 0, "no memory for a frame", r);
    }

    const FrameBitmap* source = &picture;
    FrameBitmap trueColour;
    if (picture.indexed()) {
        trueColour = trueColourCopy(picture);
        source = &trueColour;
    }
    // An odd last column or row is left out rather than the picture stretched.
    int sourceWidth = source->width(), sourceHeight = source->height();
    // A 101-pixel source for a 100-pixel encoder is read as 100 wide and not scaled. Any other
    // difference is left to the scaler.
    if (sourceWidth == s.codec->width + 1)
        --sourceWidth;
    if (sourceHeight == s.codec->height + 1)
        --sourceHeight;
    const AVPixelFormat sourcePixels = source->bitsPerPixel() == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
    // Returns the same context while sizes and layout stay the same, else frees it and makes a new
    // one, so the result must replace the old pointer.
    s.scaler = av.sws_getCachedContext(s.scaler, sourceWidth, sourceHeight, sourcePixels, s.codec->width,
                                       s.codec->height, info.pixels, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr,
                                       nullptr, nullptr);
    if (!s.scaler)
        throw std::runtime_error("Cannot write \"" + path_ + "\": the frame cannot be converted");
    // The encoder may still refer to the previous picture's buffer; in that case the frame gets a
    // fresh one, and the held picture is not overwritten.
    int r = av.av_frame_make_writable(s.frame);
    if (r < 0)
        failWith(path_, 0, "no memory for a frame", r);
    const uint8_t* planes[1] = {source->bits()};
    const int strides[1] = {source->stride()};
    av.sws_scale(s.scaler, planes, strides, 0, sourceHeight, s.frame->data, s.frame->linesize);

    // At least 1, so times strictly rise and each is a unique key in `durations`. Durations of 40,
    // 0 and 100 give the times 0, 40 and 41.
    const int duration = std::max(1, durationMs);
    s.frame->pts = s.nextPts;
    s.durations[s.nextPts] = duration;
    s.nextPts += duration;
    s.lastDuration = duration;
    if ((r = av.avcodec_send_frame(s.codec, s.frame)) < 0)
        failWith(path_, 0, "the frame cannot be encoded", r);
    drain();
}

// Takes packets until the encoder wants more input (EAGAIN) or is fully flushed (AVERROR_EOF).
// Running it after each frame keeps room for the next one. Packets may come out later than their
// frames and in another order, so durations are looked up by time.
void AnimationWriter::drain()
{
    Stream& s = *stream_;
    const auto& av = libav::api();
    for (;;) {
        int r = av.avcodec_receive_packet(s.codec, s.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return;
        if (r < 0)
            failWith(path_, 0, "the frame cannot be encoded", r);
        // Every packet keeps its frame's own duration, the last one's too.
        if (const auto it = s.durations.find(s.packet->pts); it != s.durations.end()) {
            s.packet->duration = it->second;
            s.durations.erase(it);
        }
        if (format_ == AnimationFormat::WebP) {
            // The packet's data may be shared, and the duration is about to be patched in place.
            if ((r = av.av_packet_make_writable(s.packet)) < 0)
                failWith(path_, 0, "the frame cannot be encoded", r);
            setLastWebpDuration(s.packet->data, size_t(s.packet->size), s.lastDuration);
        }
        s.packet->stream_index = 0;
        // Converts the times and the duration together, so the duration must be set before this.
        av.av_packet_rescale_ts(s.packet, s.codec->time_base, s.format->streams[0]->time_base);
        // Takes over the packet's data and leaves the packet blank for the next turn.
        if ((r = av.av_interleaved_write_frame(s.format, s.packet)) < 0)
            failWith(path_, s.writeErrno, "the frame cannot be written", r);
    }
}

void AnimationWriter::finish()
{
    if (!stream_ || !stream_->codec)
        throw std::runtime_error("Cannot write \"" + path_ + "\": there are no frames");
    Stream& s = *stream_;
    const auto& av = libav::api();
    // A null frame tells the encoder that no more are coming, so the drain() below also gets the
    // frames it held back.
    int r = av.avcodec_send_frame(s.codec, nullptr);
    if (r < 0)
        failWith(path_, 0, "the last frames cannot be encoded", r);
    drain();
    if (format_ == AnimationFormat::Apng) {
        // The muxer knows a frame's delay only from the next one's time.
        const std::string last = std::to_string(s.lastDuration) + "/1000";
        // Must be set before the trailer, since the APNG muxer holds the last frame back until
        // then. 250 ms is passed as "250/1000".
        av.av_opt_set(s.format->priv_data, "final_delay", last.c_str(), 0);
    }
    if ((r = av.av_write_trailer(s.format)) < 0)
        failWith(path_, s.writeErrno, "the file cannot be finished", r);
    // Pushes out what is still in the I/O buffer, so a late write error shows in the check below.
    av.avio_flush(s.format->pb);
    if (s.writeErrno || s.format->pb->error < 0)
        failWith(path_, s.writeErrno, "the file cannot be finished", s.format->pb->error);
    const int fd = s.fd;
    // Cleared before closing, so ~Stream does not close the same number again if this throws.
    s.fd = -1;
    errno = 0;
    if (::close(fd) != 0)
        throw writeFailure(path_);
    // The rename comes only after the trailer, flush and close have succeeded. Dropping the Stream
    // afterwards makes a later add() throw.
    s.file.commit();
    stream_.reset();
}

}  // namespace fw::imaging
