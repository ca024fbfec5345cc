// The main window's single record of the loaded clip: its facts, the chosen
// range, the playback position and the output choices, with the values
// derived from them. The windows write it; grab and generation read it.
#pragma once

#include "app/core/Crop.h"

#include <cstdint>
#include <string>

namespace fw {

enum class ResizeFilter { Smooth, Sharpen, Sawtooth };  // rfBSpline, rfLanczos3, rfNone
enum class WallLayout { General, TVWall };
enum class SizePreset { OriginalSize, UserDefined };

struct ClipState {
    // Clip facts, written by a successful open.
    std::string sourcePath;
    int64_t durationUs = 0;
    int32_t videoWidth = 0;
    int32_t videoHeight = 0;
    int64_t framesPerSecond = 0;
    // The stream's true frame rate as a fraction (its average rate, else its
    // base rate); 0 / 0 when unknown. framesPerSecond is the whole number the
    // facts and the timeline go by; sampling counts frames at the true rate.
    int64_t frameRateNum = 0;
    int64_t frameRateDen = 0;
    // The smallest step of the stream's timestamps in microseconds (a
    // millisecond in Matroska); 0 when unknown.
    double timestampStepUs = 0;
    int64_t totalFrames = 0;
    int64_t usPerFrame = 0;

    // The range to convert.
    int64_t rangeStartUs = 0;
    int64_t rangeEndUs = 0;
    double rangeSeconds = 0;
    // Images the range gives in the main window; source frames in the range
    // once the grab has started (it overwrites this).
    int32_t rangeFrames = 0;

    // Position and playback.
    int64_t frameIndex = 0;
    int64_t decodeClockUs = 0;
    bool playStopped = true;
    bool seekAbort = false;
    bool editsMuted = false;

    // Output choices.
    double imagesPerSecond = 1;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    SizePreset sizePreset = SizePreset::OriginalSize;
    bool constrainProportion = true;
    ResizeFilter resizeFilter = ResizeFilter::Sharpen;
    WallLayout wallLayout = WallLayout::General;
    int32_t wallRows = 5;
    int32_t wallCols = 5;
    int32_t wallSpace = 8;
    std::string effectName = "None";
    CropRect crop;       // in the video's displayed pixels; the output size applies to what it keeps
    double speed = 1;    // images are taken this many times as far apart in the video

    // The picture's size once cropped: the size the output size starts from.
    int32_t pictureWidth() const { return croppedWidth(crop, videoWidth); }
    int32_t pictureHeight() const { return croppedHeight(crop, videoHeight); }

    // Proportion state.
    double lockedAspect = 0;
    bool constrainActive = true;

    // The program's folder, ending in a separator, and the last file written.
    std::string appDir;
    std::string lastOutputPath;

    // A clip counts as loaded exactly when it has frames.
    bool loaded() const { return totalFrames != 0; }
    // round(t / 1 000 000 x framesPerSecond)
    int64_t frameOfTime(int64_t us) const;
    // round(n / framesPerSecond x 1 000 000)
    int64_t timeOfFrame(int64_t n) const;
    // The true frame rate, or framesPerSecond when it is unknown.
    double samplingRate() const;
    // rangeEndUs / 1 000 000 - rangeStartUs / 1 000 000
    double currentRangeSeconds() const;

    // Recomputes rangeSeconds and the main window's rangeFrames
    // (round(rangeSeconds x imagesPerSecond / speed)).
    void updateRangeSummary();
    // "hh:mm:ss:zzz" of the range's length, for the label after "Work Area:".
    std::string workText() const;
    // "Total about:" + (rangeFrames + 1) + " frames."
    std::string totalText() const;

    // The proportion box: follows constrainProportion and, when it is on and
    // outputHeight is not 0, locks outputWidth / outputHeight. Returns the
    // box's new caption, or "" when it stays as it was.
    std::string applyProportionBox();
};

}  // namespace fw
