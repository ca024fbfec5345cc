// The program's one video decoder: opens a file through FFmpeg (bound at run
// time, see LibAV.h), reports its facts, seeks by time and decodes the first
// video stream picture by picture, handing pictures out as BGR(A) bitmaps.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVStream;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace fw {

// FramePtsUs() of a picture that carries no time.
constexpr int64_t kNoTimeUs = std::numeric_limits<int64_t>::min();

// Facts of the whole file; -1 where the file does not give a value.
struct TFileStreamInfo {
    int64_t startTime = -1;  // microseconds
    int64_t duration = -1;   // microseconds
    int32_t bitRate = -1;
    int64_t timeStamp = -1;
    int32_t year = -1, track = -1;
    std::string title, author, copyright, comment, album, genre;
};

// Facts of the first video stream; -1 where unknown or no file is open.
struct TVideoStreamInfo {
    std::string language, codecName;
    int64_t startTime = -1, startTimeUs = -1;  // stream units, microseconds
    int64_t duration = -1, durationUs = -1;    // stream units, microseconds
    int32_t bitRate = -1;
    // As the picture is shown: the width stretched by the sample aspect
    // ratio (to an even number), then width and height swapped for a quarter
    // turn. CopyPicture hands out the stored samples, turned but unstretched.
    int32_t height = -1, width = -1;
    float displayAspect = -1;
    int32_t pixelFormat = -1;
    // The average frame rate when both parts are non-zero, else the base rate.
    int32_t frameRateNum = -1, frameRateDen = -1;
    // The smallest step of the stream's timestamps (its time base), microseconds.
    double timestampStepUs = -1;
};

class FfmpegDecoder {
public:
    FfmpegDecoder() = default;
    ~FfmpegDecoder();
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    // True once the FFmpeg libraries are loaded in this process.
    bool LibrariesLoaded() const;
    // Loads them from `folder`; false (with LastError) on failure.
    bool LoadLibraries(const std::string& folder);

    // Closes any open file, then opens and probes `path` (format detected).
    // False when the libraries are not loaded, the format is not recognised,
    // the stream parameters cannot be found or there is no usable video stream.
    bool OpenFile(const std::string& path);

    bool GetFileStreamInfo(TFileStreamInfo& info) const;
    bool GetVideoStreamInfo(TVideoStreamInfo& info) const;

    // Repositions reading so that the next decoded picture is the first one
    // at `timeUs` (the one nearest it, frames before are passed over), never
    // one after it, in every container; 0 or less goes to the start. `flags` 0 is a plain time seek. Afterwards
    // FramePtsUs() is kNoTimeUs, PictureReady() false, and EndOfStream() true
    // only when the seek ran into the end of the file.
    bool Seek(int flags, int64_t timeUs);

    // Decodes the next picture of the first video stream. False at the end of
    // the file (EndOfStream() becomes true) or on an error (LastError()).
    bool DecodeNextFrame();

    // Frees what decoding holds (the codec with its threads and pictures,
    // the conversion buffer) for a while no picture is wanted, as when a
    // run has read all its frames and makes its palette; the file stays
    // open. The codec opens again when next wanted: a seek goes where it
    // says, DecodeNextFrame goes on after the last picture handed out.
    void ReleaseCodec();

    // Which pictures the reader takes, so that the others can be passed over
    // undecoded: `needed(beforeUs, atUs)` is false only when a picture at
    // atUs is of no use to it given a picture at beforeUs that comes before
    // it. Only pictures that no other picture is decoded from are passed
    // over, and only where the file gives the times of every picture since
    // the last seek. Empty (the default, and after OpenFile): every picture.
    using PictureNeed = std::function<bool(int64_t beforeUs, int64_t atUs)>;
    void SetPictureNeed(PictureNeed needed);

    // 32 (BGRA, the default) or 24 (BGR) bits for CopyPicture.
    void SetOutputBitsPixel(int bits);
    // Sets `bitmap` to the video's stored size (height and width swapped
    // for a quarter turn) and copies the last decoded picture into it,
    // turned and mirrored as the stream's display matrix says; false when no
    // picture is ready. Stretching to the shown size of GetVideoStreamInfo
    // is left to whoever scales the picture anyway, so it is resampled once.
    bool CopyPicture(FrameBitmap& bitmap);

    // Presentation time of the last decoded picture, microseconds from the
    // stream start; kNoTimeUs when it has none.
    int64_t FramePtsUs() const { return ptsUs_; }
    bool PictureReady() const { return ready_; }
    bool EndOfStream() const { return eos_; }
    const std::string& LastError() const { return lastError_; }
    // Video streams of the open file; 0 with none open.
    int VideoStreamCount() const;

private:
    void close();
    bool fail(std::string text);
    // Opens the codec of the chosen stream (after OpenFile, or ReleaseCodec).
    bool openCodec();
    // Opens it again after ReleaseCodec, reading on after the last picture.
    bool resumeDecoding();
    // A file is open without its codec (only after ReleaseCodec).
    bool released() const { return format_ && !codec_; }
    // Decodes into `into`: 0, AVERROR_EOF at the end, or another error code.
    int decodeInto(AVFrame* into);
    int seekTo(int64_t timeUs);
    bool seekToStart();
    void fillMissingTime(AVFrame* frame);
    void readFromFirstByte();
    void decodeFirstAfterSeek();
    // Decodes on from the picture a seek stopped at while it is before `timeUs`.
    void passPendingBefore(int64_t timeUs);
    int64_t ptsOf(const AVFrame* frame) const;
    // True when the packet's picture may be passed over undecoded (see
    // SetPictureNeed); notes its time.
    bool unneeded(const AVPacket* packet);
    void forgetSentTimes();
    // Makes the scaler and its picture fit the decoded picture and the RGB
    // picture asked for; false if FFmpeg cannot convert between them.
    bool fitConversion(int width, int height, int bits);
    void freeConversion();
    // Reads the stream's display matrix into the orientation below.
    void readOrientation(const AVStream* stream);
    // Reads the sample aspect ratio into sarNum_ / sarDen_.
    void readSampleAspect(const AVStream* stream);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;    // the last decoded picture
    AVFrame* pending_ = nullptr;  // the picture a seek stopped at, handed out next
    SwsContext* scaler_ = nullptr;
    // What the scaler was made for: source size and format, then the RGB picture's.
    int scalerFor_[6] = {};
    // Where the scaler writes (a picture FFmpeg lays out), copied into the
    // caller's bitmap from there.
    AVFrame* converted_ = nullptr;
    int stream_ = -1;
    int64_t streamStart_ = 0;     // stream units
    int64_t halfFrameUs_ = 0;
    int64_t frameStep_ = 0;  // one frame in stream units
    int64_t jumpOffset_ = 0; // added to times after a jump, in stream units
    int64_t lastPts_ = std::numeric_limits<int64_t>::min();  // the last picture's time, stream units; none: AV_NOPTS_VALUE
    bool hasPending_ = false;
    bool draining_ = false;
    bool ready_ = false;
    bool eos_ = false;
    int64_t ptsUs_ = kNoTimeUs;
    // After ReleaseCodec: reading goes on at resumeUs_ (kNoTimeUs: the
    // start), or after it when that picture was handed out already.
    int64_t resumeUs_ = kNoTimeUs;
    bool resumeAfter_ = false;
    std::string codecName_;
    int outputBits_ = 32;
    // How pictures are turned to be shown: rows and columns swapped, then
    // mirrored left to right and top to bottom.
    bool swapAxes_ = false, flipX_ = false, flipY_ = false;
    // The sample aspect ratio; 1:1 when none is given.
    int sarNum_ = 1, sarDen_ = 1;
    std::string lastError_;
    PictureNeed needed_;
    // Times of the packets sent since the last seek, from the first key frame
    // on (microseconds, the latest few); kNoTimeUs before the key frame.
    std::vector<int64_t> sentUs_;
    int64_t firstKeyUs_ = kNoTimeUs;
    bool sentTimesKnown_ = true;  // every packet since the seek had a time
};

}  // namespace fw
