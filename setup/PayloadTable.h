#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// What the installer carries: seventeen entries, numbered from 1, each written
// to its target path relative to the install folder. Later additions come
// after the ones before, so those keep their numbers.
namespace fw::install {

struct PayloadTarget {
    const char* path; // relative, '/'-separated
    bool executable;  // programs and libraries get the execute permission
};

inline constexpr PayloadTarget kPayloadTargets[] = {
    {"Framewright HELP.CHM", false},
    {"Framewright", true},
    {"purge0000", true},
    {"Setup.ini", false},
    {"LibAV/libavutil.so.57", true},
    {"LibAV/libswresample.so.4", true},
    {"LibAV/libavcodec.so.59", true},
    {"LibAV/libavformat.so.59", true},
    {"LibAV/libswscale.so.6", true},
    {"LibAV/libavdevice.so.59", true},
    {"LibAV/libavfilter.so.8", true},
    {"LibAV/libpostproc.so.56", true},
    {"framewright-cli", true},
    // What FFmpeg's animation encoders (WebP, H.264, VP9) need.
    {"LibAV/libwebp.so.7", true},
    {"LibAV/libwebpmux.so.3", true},
    {"LibAV/libx264.so.164", true},
    {"LibAV/libvpx.so.7", true},
};
inline constexpr int kPayloadCount = int(std::size(kPayloadTargets));

// Reads entry n (1 to kPayloadCount); nothing when it cannot be read.
using PayloadReader = std::function<std::optional<QByteArrayView>(int n)>;

} // namespace fw::install
