#include "platform/decoder/FfmpegDecoder.h"

#include "platform/decoder/LibAV.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace fw {
namespace {

constexpr AVRational kMicroseconds{1, 1000000};
// Decode errors in a row after which a picture is given up: a broken stream
// must end a read, never spin.
constexpr int kMaxErrorsInARow = 64;
// Packet times kept for passing over unneeded pictures: more than a decoder
// holds back for reordering.
constexpr size_t kSentTimesKept = 32;
// How far before its target a seek must land to be trusted.
constexpr int64_t kSeekMarginUs = 500000;
// How decoded pictures are converted to RGB: chroma interpolated to every
// pixel (without it each chroma sample is repeated over two or four pixels,
// which blurs and shifts colour edges) and rounded exactly, so the pictures
// are as a player shows them before anything resizes them.
constexpr int kConversionFlags = SWS_BICUBIC | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;

// Threads for decoding, and for converting to RGB: the machine's cores, at
// most 4 (each decoding thread holds pictures of its own).
int threadsToUse()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

bool isVideo(const AVStream* s)
{
    return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

int colorCoefficients(const AVFrame* f)
{
    switch (f->colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default: return f->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;  // the usual guess
    }
}

bool fullRange(const AVFrame* f)
{
    switch (f->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return f->color_range == AVCOL_RANGE_JPEG;
    }
}

// The width a picture is shown at: its stored width stretched by the sample
// aspect ratio to an even number of pixels; square samples keep it as it is.
int displayedWidth(int width, AVRational sar)
{
    if (sar.num == sar.den)
        return width;
    return std::max(2, 2 * int(std::lrint(double(width) * sar.num / sar.den / 2)));
}

}  // namespace

FfmpegDecoder::~FfmpegDecoder()
{
    close();
    if (libav::loaded()) {
        const auto& av = libav::api();
        av.av_packet_free(&packet_);
        av.av_frame_free(&frame_);
        av.av_frame_free(&pending_);
        freeConversion();
    }
}

bool FfmpegDecoder::LibrariesLoaded() const { return libav::loaded(); }

bool FfmpegDecoder::LoadLibraries(const std::string& folder)
{
    std::string error;
    if (libav::load(folder, &error))
        return true;
    return fail(error);
}

bool FfmpegDecoder::fail(std::string text)
{
    lastError_ = std::move(text);
    return false;
}

void FfmpegDecoder::close()
{
    if (!libav::loaded())
        return;
    const auto& av = libav::api();
    av.avcodec_free_context(&codec_);
    av.avformat_close_input(&format_);
    codecName_.clear();
    if (frame_)
        av.av_frame_unref(frame_);
    if (pending_)
        av.av_frame_unref(pending_);
    stream_ = -1;
    streamStart_ = 0;
    halfFrameUs_ = 0;
    frameStep_ = 0;
    lastPts_ = AV_NOPTS_VALUE;
    jumpOffset_ = 0;
    hasPending_ = draining_ = ready_ = eos_ = false;
    swapAxes_ = flipX_ = flipY_ = false;
    sarNum_ = sarDen_ = 1;
    ptsUs_ = kNoTimeUs;
    needed_ = nullptr;
    forgetSentTimes();
}

// Quarter turns and mirrors of the display matrix, read as FFmpeg's own tools
// read it so that pictures come out as they show them; other angles are rare
// and left as stored.
void FfmpegDecoder::readOrientation(const AVStream* stream)
{
    const auto& av = libav::api();
    const auto* m = reinterpret_cast<const int32_t*>(av.av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX,
                                                                                nullptr));
    if (!m)
        return;
    const double angle = av.av_display_rotation_get(m);
    if (std::isnan(angle))
        return;
    double clockwise = -std::nearbyint(angle);
    clockwise -= 360 * std::floor(clockwise / 360 + 0.9 / 360);
    auto near = [&](double a) { return std::fabs(clockwise - a) < 1.0; };
    if (near(90)) {
        swapAxes_ = true;
        flipX_ = m[3] <= 0;  // a plain transpose when mirrored
    } else if (near(180)) {
        flipX_ = m[0] < 0;
        flipY_ = m[4] < 0;
    } else if (near(270)) {
        swapAxes_ = true;
        flipY_ = true;
        flipX_ = m[3] < 0;
    } else if (near(0)) {
        flipY_ = m[4] < 0;
    }
}

// The stream's own ratio when it gives one, else the codec's (as FFmpeg's
// tools choose). Ratios beyond 16:1 either way, which no camera writes and
// which would blow pictures up to many times their stored size, are taken
// for square.
void FfmpegDecoder::readSampleAspect(const AVStream* stream)
{
    AVRational sar = stream->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0)
        sar = stream->codecpar->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0 || sar.num > 16 * int64_t(sar.den) || sar.den > 16 * int64_t(sar.num))
        sar = {1, 1};
    sarNum_ = sar.num;
    sarDen_ = sar.den;
}

bool FfmpegDecoder::OpenFile(const std::string& path)
{
    if (!libav::loaded())
        return fail("The FFmpeg libraries are not loaded.");
    const auto& av = libav::api();
    close();
    if (!packet_)
        packet_ = av.av_packet_alloc();
    if (!frame_)
        frame_ = av.av_frame_alloc();
    if (!pending_)
        pending_ = av.av_frame_alloc();
    if (!packet_ || !frame_ || !pending_)
        return fail("Out of memory.");

    // A local file only: an absolute path is never read as "protocol:...",
    // and a playlist inside the file may not reach out to the network.
    std::error_code ignored;
    const std::string local = std::filesystem::absolute(path, ignored).string();
    AVDictionary* options = nullptr;
    av.av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = av.avformat_open_input(&format_, local.c_str(), nullptr, &options);
    av.av_dict_free(&options);
    if (r < 0) {
        format_ = nullptr;
        return fail(path + ": " + libav::errorText(r));
    }
    r = av.avformat_find_stream_info(format_, nullptr);
    if (r < 0) {
        close();
        return fail(path + ": stream parameters not found: " + libav::errorText(r));
    }

    // The first video stream with a decoder and a picture size.
    for (unsigned i = 0; i < format_->nb_streams && stream_ < 0; ++i) {
        const AVStream* s = format_->streams[i];
        if (isVideo(s) && s->codecpar->width > 0 && s->codecpar->height > 0 &&
            av.avcodec_find_decoder(s->codecpar->codec_id))
            stream_ = int(i);
    }
    if (stream_ < 0) {
        close();
        return fail(path + ": no video stream that can be decoded.");
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (int(i) != stream_)
            format_->streams[i]->discard = AVDISCARD_ALL;

    const AVStream* s = format_->streams[stream_];
    if (!openCodec()) {
        const std::string why = lastError_;
        close();
        return fail(path + ": " + why);
    }
    streamStart_ = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    readOrientation(s);
    readSampleAspect(s);
    const AVRational rate = s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        halfFrameUs_ = int64_t(500000.0 * rate.den / rate.num);
        frameStep_ = av.av_rescale_q(1, AVRational{rate.den, rate.num}, s->time_base);
    }
    lastError_.clear();
    return true;
}

bool FfmpegDecoder::openCodec()
{
    const auto& av = libav::api();
    const AVStream* s = format_->streams[stream_];
    const AVCodec* decoder = av.avcodec_find_decoder(s->codecpar->codec_id);
    codec_ = decoder ? av.avcodec_alloc_context3(decoder) : nullptr;
    if (!codec_ || av.avcodec_parameters_to_context(codec_, s->codecpar) < 0) {
        av.avcodec_free_context(&codec_);
        return fail("Cannot set up the video decoder.");
    }
    codec_->pkt_timebase = s->time_base;
    // Frame threading keeps the cores busy on long decodes (grab, output).
    // Each thread holds its own pictures, so the count is capped: a grab of
    // a long 720p range stays within 100 MB on any machine.
    codec_->thread_count = threadsToUse();
    codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (const int r = av.avcodec_open2(codec_, decoder, nullptr); r < 0) {
        av.avcodec_free_context(&codec_);
        return fail("Cannot open the video decoder: " + libav::errorText(r));
    }
    codecName_ = decoder->name;
    return true;
}

void FfmpegDecoder::ReleaseCodec()
{
    if (!codec_)
        return;
    const auto& av = libav::api();
    // Where reading goes on: the picture a seek stopped at, else the one
    // after the last handed out, else the start.
    resumeAfter_ = !hasPending_ && ready_;
    resumeUs_ = hasPending_ ? ptsOf(pending_) : ready_ ? ptsUs_ : kNoTimeUs;
    av.avcodec_free_context(&codec_);
    av.av_frame_unref(frame_);
    av.av_frame_unref(pending_);
    freeConversion();
    ready_ = hasPending_ = draining_ = false;
    // The pictures were freed in the frame threads' own heaps, which keep
    // freed memory for reuse: handed back, it serves whatever comes next.
    malloc_trim(0);
}

bool FfmpegDecoder::resumeDecoding()
{
    if (eos_)
        return false;
    if (!Seek(0, resumeUs_ == kNoTimeUs ? 0 : resumeUs_))
        return false;
    // The seek hands out the picture at that time or one a little before
    // (at a variable rate, where frames come closer than the average):
    // those, and one already handed out, are passed over.
    if (resumeUs_ != kNoTimeUs)
        passPendingBefore(resumeAfter_ ? resumeUs_ + 1 : resumeUs_);
    return true;
}

void FfmpegDecoder::passPendingBefore(int64_t timeUs)
{
    const auto& av = libav::api();
    while (hasPending_) {
        const int64_t pts = ptsOf(pending_);
        if (pts == kNoTimeUs || pts >= timeUs)
            break;
        av.av_frame_unref(pending_);
        const int r = decodeInto(pending_);
        hasPending_ = r == 0;
        eos_ = r == AVERROR_EOF;
    }
}

int FfmpegDecoder::VideoStreamCount() const
{
    if (!format_)
        return 0;
    int count = 0;
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        count += isVideo(format_->streams[i]);
    return count;
}

bool FfmpegDecoder::GetFileStreamInfo(TFileStreamInfo& info) const
{
    info = TFileStreamInfo{};
    if (!format_)
        return false;
    const auto& av = libav::api();
    if (format_->start_time != AV_NOPTS_VALUE)
        info.startTime = format_->start_time;
    if (format_->duration != AV_NOPTS_VALUE && format_->duration >= 0)
        info.duration = format_->duration;
    if (format_->bit_rate > 0)
        info.bitRate = int32_t(std::min<int64_t>(format_->bit_rate, INT32_MAX));
    auto text = [&](const char* key) {
        const AVDictionaryEntry* e = av.av_dict_get(format_->metadata, key, nullptr, 0);
        return std::string(e ? e->value : "");
    };
    info.title = text("title");
    info.author = text("artist");
    info.copyright = text("copyright");
    info.comment = text("comment");
    info.album = text("album");
    info.genre = text("genre");
    const std::string date = text("date"), track = text("track");
    if (!date.empty())
        info.year = std::atoi(date.c_str());
    if (!track.empty())
        info.track = std::atoi(track.c_str());
    return true;
}

bool FfmpegDecoder::GetVideoStreamInfo(TVideoStreamInfo& info) const
{
    info = TVideoStreamInfo{};
    if (!format_ || stream_ < 0)
        return false;
    const auto& av = libav::api();
    const AVStream* s = format_->streams[stream_];
    const AVCodecParameters* p = s->codecpar;
    if (const AVDictionaryEntry* e = av.av_dict_get(s->metadata, "language", nullptr, 0))
        info.language = e->value;
    info.codecName = codecName_;
    if (s->start_time != AV_NOPTS_VALUE) {
        info.startTime = s->start_time;
        info.startTimeUs = av.av_rescale_q(s->start_time, s->time_base, kMicroseconds);
    }
    if (s->duration != AV_NOPTS_VALUE && s->duration >= 0) {
        info.duration = s->duration;
        info.durationUs = av.av_rescale_q(s->duration, s->time_base, kMicroseconds);
    }
    if (p->bit_rate > 0)
        info.bitRate = int32_t(std::min<int64_t>(p->bit_rate, INT32_MAX));
    const AVRational sar{sarNum_, sarDen_};
    const int shownWidth = displayedWidth(p->width, sar);
    info.width = swapAxes_ ? p->height : shownWidth;
    info.height = swapAxes_ ? shownWidth : p->height;
    info.displayAspect = float(double(p->width) * sar.num / (double(p->height) * sar.den));
    if (swapAxes_)
        info.displayAspect = 1 / info.displayAspect;
    info.pixelFormat = p->format;
    const AVRational rate = s->avg_frame_rate.num != 0 && s->avg_frame_rate.den != 0 ? s->avg_frame_rate : s->r_frame_rate;
    info.frameRateNum = rate.num;
    info.frameRateDen = rate.den;
    if (s->time_base.num > 0 && s->time_base.den > 0)
        info.timestampStepUs = 1e6 * s->time_base.num / s->time_base.den;
    return true;
}

int64_t FfmpegDecoder::ptsOf(const AVFrame* frame) const
{
    const int64_t ts = frame->pts;
    if (ts == AV_NOPTS_VALUE)
        return kNoTimeUs;
    return libav::api().av_rescale_q(ts - streamStart_, format_->streams[stream_]->time_base, kMicroseconds);
}

// Program streams (VOB) carry no time on many pictures, and FFmpeg's guess
// for them goes wrong after a seek: a picture without one comes a frame
// after the one before it.
//
// Times that jump by more than a minute from one picture to the next (FLV's
// 32-bit wrap, a broken mux) would put every later picture far from its
// place: from the jump on, pictures go on a frame after the one before.
void FfmpegDecoder::fillMissingTime(AVFrame* frame)
{
    if (frame->pts == AV_NOPTS_VALUE) {
        frame->pts = lastPts_ != AV_NOPTS_VALUE && frameStep_ > 0 ? lastPts_ + frameStep_ : frame->best_effort_timestamp;
    } else if (lastPts_ != AV_NOPTS_VALUE && frameStep_ > 0) {
        frame->pts += jumpOffset_;
        const int64_t limit = libav::api().av_rescale_q(60000000, kMicroseconds, format_->streams[stream_]->time_base);
        if (frame->pts - lastPts_ > limit || lastPts_ - frame->pts > limit) {
            jumpOffset_ += lastPts_ + frameStep_ - frame->pts;
            frame->pts = lastPts_ + frameStep_;
        }
    }
    lastPts_ = frame->pts;
}

int FfmpegDecoder::decodeInto(AVFrame* into)
{
    const auto& av = libav::api();
    int errors = 0;
    for (;;) {
        int r = av.avcodec_receive_frame(codec_, into);
        if (r == 0)
            fillMissingTime(into);
        if (r == 0 || r == AVERROR_EOF)
            return r;
        if (r != AVERROR(EAGAIN)) {
            // A picture the decoder could not make: go on with the next one.
            if (++errors >= kMaxErrorsInARow)
                return r;
            continue;
        }
        if (draining_)
            return AVERROR_EOF;
        r = av.av_read_frame(format_, packet_);
        if (r < 0) {
            // End of file or a read error (a truncated file): hand out what
            // the decoder still holds, then stop.
            av.avcodec_send_packet(codec_, nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_) {
            // Read by the decoder (and copied to its frame threads) as the packet is sent.
            codec_->skip_frame = unneeded(packet_) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            r = av.avcodec_send_packet(codec_, packet_);
            if (r < 0 && r != AVERROR(EAGAIN) && ++errors >= kMaxErrorsInARow) {
                av.av_packet_unref(packet_);
                return r;
            }
        }
        av.av_packet_unref(packet_);
    }
}

void FfmpegDecoder::SetPictureNeed(PictureNeed needed) { needed_ = std::move(needed); }

void FfmpegDecoder::forgetSentTimes()
{
    sentUs_.clear();
    firstKeyUs_ = kNoTimeUs;
    sentTimesKnown_ = true;
}

// A picture is of no use when the picture shown just before it (among those
// sent since the key frame) already serves the reader. That one is decoded,
// or is itself of no use because of one before it, and so on back to the key
// frame, which is always decoded. Pictures shown before the key frame (an
// open group after a seek) may never come out, so they serve no other.
bool FfmpegDecoder::unneeded(const AVPacket* packet)
{
    if (!needed_ || !sentTimesKnown_)
        return false;
    if (packet->pts == AV_NOPTS_VALUE || jumpOffset_ != 0) {
        sentTimesKnown_ = false;
        return false;
    }
    const auto& av = libav::api();
    const AVRational timeBase = format_->streams[stream_]->time_base;
    // Times that jump (see fillMissingTime) are not the pictures' times.
    if (lastPts_ != AV_NOPTS_VALUE &&
        std::abs(packet->pts - lastPts_) > av.av_rescale_q(60000000, kMicroseconds, timeBase)) {
        sentTimesKnown_ = false;
        return false;
    }
    const int64_t atUs = av.av_rescale_q(packet->pts - streamStart_, timeBase, kMicroseconds);
    const bool key = packet->flags & AV_PKT_FLAG_KEY;
    if (firstKeyUs_ == kNoTimeUs && !key)
        return false;
    if (firstKeyUs_ == kNoTimeUs)
        firstKeyUs_ = atUs;
    int64_t beforeUs = kNoTimeUs;
    for (const int64_t sent : sentUs_)
        if (sent < atUs && sent >= firstKeyUs_ && sent > beforeUs)
            beforeUs = sent;
    if (sentUs_.size() == kSentTimesKept)
        sentUs_.erase(sentUs_.begin());
    sentUs_.push_back(atUs);
    return !key && beforeUs != kNoTimeUs && !needed_(beforeUs, atUs);
}

bool FfmpegDecoder::DecodeNextFrame()
{
    if (!format_)
        return fail("No video is open.");
    const auto& av = libav::api();
    if (released() && !resumeDecoding()) {
        ptsUs_ = kNoTimeUs;
        return false;
    }
    ready_ = false;
    av.av_frame_unref(frame_);
    if (hasPending_) {
        av.av_frame_move_ref(frame_, pending_);
        hasPending_ = false;
    } else if (const int r = decodeInto(frame_); r < 0) {
        ptsUs_ = kNoTimeUs;
        if (r == AVERROR_EOF) {
            eos_ = true;
            return false;
        }
        return fail("Decoding failed: " + libav::errorText(r));
    }
    ready_ = true;
    ptsUs_ = ptsOf(frame_);
    return true;
}

bool FfmpegDecoder::Seek(int /*flags: only plain time seeks are used*/, int64_t timeUs)
{
    if (!format_)
        return fail("No video is open.");
    if (released() && !openCodec())
        return false;
    const auto& av = libav::api();
    ready_ = false;
    ptsUs_ = kNoTimeUs;
    hasPending_ = false;
    av.av_frame_unref(frame_);
    av.av_frame_unref(pending_);
    if (timeUs <= 0)
        return seekToStart();
    // A seek is meant to land on a key frame at or before the target, but in
    // MPEG-TS and program streams (M2TS, VOB) it lands on the packet nearest
    // the target and the first picture decoded is the key frame after it.
    // Whenever the first picture is not well before the target, seek further
    // back (1 s, 2 s, 4 s ... down to the start) so that no frame up to the
    // target is lost. Well before: the first pictures after a seek in a
    // program stream can carry times a few frames off.
    for (int64_t backUs = 0;; backUs = backUs ? 2 * backUs : 1000000) {
        const int64_t from = timeUs - backUs;
        if (from <= 0) {
            if (!seekToStart())
                return false;
            break;
        }
        const int r = seekTo(from);
        if (r < 0)
            return fail("Seeking failed: " + libav::errorText(r));
        const int64_t first = hasPending_ ? ptsOf(pending_) : kNoTimeUs;
        if (hasPending_ && (first == kNoTimeUs || first < timeUs - kSeekMarginUs))
            break;
        av.av_frame_unref(pending_);
        hasPending_ = false;
    }
    // Pass over the pictures before the target so that reading starts at the
    // target itself: the first picture at it, or the one nearest before.
    passPendingBefore(timeUs - halfFrameUs_);
    return true;
}

bool FfmpegDecoder::seekToStart()
{
    const int r = seekTo(0);
    if (r < 0)
        return fail("Seeking failed: " + libav::errorText(r));
    // MPEG-TS lands on the first key frame after the packet it finds, which
    // can be a second or more into the clip: read from the file's first byte
    // instead, where it has one.
    const int64_t first = hasPending_ ? ptsOf(pending_) : kNoTimeUs;
    if (first != kNoTimeUs && first > halfFrameUs_ && !(format_->iformat->flags & AVFMT_NO_BYTE_SEEK)) {
        readFromFirstByte();
        const int64_t fromStart = hasPending_ ? ptsOf(pending_) : kNoTimeUs;
        if (fromStart == kNoTimeUs || fromStart > first)
            seekTo(0);
    }
    return true;
}

// Seeks to `timeUs` (0 or less: the start) and decodes the first picture from
// there into pending_; an error other than the end is met again by the next
// DecodeNextFrame. Returns the seek's own error.
int FfmpegDecoder::seekTo(int64_t timeUs)
{
    const auto& av = libav::api();
    const AVStream* s = format_->streams[stream_];
    const int64_t target = timeUs <= 0 ? streamStart_ : streamStart_ + av.av_rescale_q(timeUs, kMicroseconds, s->time_base);
    int r = av.avformat_seek_file(format_, stream_, INT64_MIN, target, target, 0);
    if (r < 0)  // no index (raw streams): any position up to the target will do
        r = av.avformat_seek_file(format_, stream_, INT64_MIN, target, INT64_MAX, 0);
    if (r < 0 && timeUs <= 0)
        r = av.avformat_seek_file(format_, -1, 0, 0, 0, AVSEEK_FLAG_BYTE);
    if (r < 0)
        return r;
    decodeFirstAfterSeek();
    // A file whose timestamps jump (as FLV's wrap) has its index out of
    // order, and a seek by time to its start lands past the end; the start
    // is then found by position.
    if (timeUs <= 0 && eos_)
        readFromFirstByte();
    return 0;
}

void FfmpegDecoder::readFromFirstByte()
{
    const auto& av = libav::api();
    av.av_frame_unref(pending_);
    hasPending_ = false;
    if (av.avformat_seek_file(format_, -1, 0, 0, 0, AVSEEK_FLAG_BYTE) < 0)
        return;
    decodeFirstAfterSeek();
}

// After a seek: the decoder starts afresh and the first picture goes to pending_.
void FfmpegDecoder::decodeFirstAfterSeek()
{
    libav::api().avcodec_flush_buffers(codec_);
    forgetSentTimes();
    draining_ = false;
    lastPts_ = AV_NOPTS_VALUE;
    jumpOffset_ = 0;
    const int d = decodeInto(pending_);
    hasPending_ = d == 0;
    eos_ = d == AVERROR_EOF;
}

void FfmpegDecoder::SetOutputBitsPixel(int bits) { outputBits_ = bits == 24 ? 24 : 32; }

// The scaler converts on threads of its own, each taking a band of rows:
// converting a large picture to RGB costs more than decoding it, and the
// decoder's thread would otherwise hold up everything after it. The bands
// are converted exactly as one pass converts them.
//
// libswscale's vectorised converters handle rows in whole blocks of pixels and
// size those blocks by the destination stride: into rows padded only to 4
// bytes they either stop short of the last pixels of each row or write past
// its end, and past the end of the picture on the last row. So they convert
// into a picture laid out as FFmpeg lays out its own (rows padded and aligned
// to 64 bytes, with room after the last row), and the rows are copied into
// the bitmap from there.
bool FfmpegDecoder::fitConversion(int width, int height, int bits)
{
    const auto& av = libav::api();
    const AVPixelFormat format = bits == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGRA;
    const int wanted[6] = {frame_->width, frame_->height, frame_->format, width, height, format};
    if (scaler_ && std::equal(wanted, wanted + 6, scalerFor_))
        return true;
    freeConversion();
    scaler_ = av.sws_alloc_context();
    converted_ = av.av_frame_alloc();
    if (!scaler_ || !converted_)
        return false;
    const bool set = av.av_opt_set_int(scaler_, "srcw", frame_->width, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "srch", frame_->height, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "src_format", frame_->format, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "dstw", width, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "dsth", height, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "dst_format", format, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "sws_flags", kConversionFlags, 0) >= 0 &&
                     av.av_opt_set_int(scaler_, "threads", threadsToUse(), 0) >= 0;
    converted_->width = width;
    converted_->height = height;
    converted_->format = format;
    if (!set || av.sws_init_context(scaler_, nullptr, nullptr) < 0 || av.av_frame_get_buffer(converted_, 64) < 0) {
        freeConversion();
        return false;
    }
    std::copy(wanted, wanted + 6, scalerFor_);
    return true;
}

void FfmpegDecoder::freeConversion()
{
    const auto& av = libav::api();
    av.sws_freeContext(scaler_);
    scaler_ = nullptr;
    av.av_frame_free(&converted_);
}

bool FfmpegDecoder::CopyPicture(FrameBitmap& bitmap)
{
    if (!ready_ || !format_)
        return false;
    const auto& av = libav::api();
    const AVCodecParameters* p = format_->streams[stream_]->codecpar;
    if (!fitConversion(p->width, p->height, outputBits_))
        return fail("Cannot convert the picture.");
    // Colours as the stream states them (or the usual guess), to full-range RGB.
    const int* coefficients = av.sws_getCoefficients(colorCoefficients(frame_));
    av.sws_setColorspaceDetails(scaler_, coefficients, fullRange(frame_), coefficients, 1, 0, 1 << 16, 1 << 16);
    if (av.sws_scale_frame(scaler_, converted_, frame_) < 0)
        return fail("Cannot convert the picture.");
    const int width = swapAxes_ ? p->height : p->width, height = swapAxes_ ? p->width : p->height;
    if (bitmap.width() != width || bitmap.height() != height || bitmap.bitsPerPixel() != outputBits_)
        bitmap.resize(width, height, outputBits_);
    const size_t bytes = size_t(outputBits_ / 8), stride = size_t(converted_->linesize[0]);
    if (!swapAxes_ && !flipX_ && !flipY_) {
        for (int y = 0; y < height; ++y)
            std::memcpy(bitmap.scanLine(y), converted_->data[0] + size_t(y) * stride, size_t(width) * bytes);
        return true;
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* out = bitmap.scanLine(y);
        const int sy = flipY_ ? height - 1 - y : y;
        for (int x = 0; x < width; ++x, out += bytes) {
            const int sx = flipX_ ? width - 1 - x : x;
            const size_t column = size_t(swapAxes_ ? sy : sx), row = size_t(swapAxes_ ? sx : sy);
            std::memcpy(out, converted_->data[0] + row * stride + column * bytes, bytes);
        }
    }
    return true;
}

}  // namespace fw
