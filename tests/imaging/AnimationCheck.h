// What independent readers find in an animation file: ffprobe and ffmpeg for
// APNG, MP4 and WebM, webpmux and ImageMagick for animated WebP (FFmpeg 5.1
// cannot decode it).
#pragma once

#include "tests/support/RunCommand.h"

#include <algorithm>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fw::test {

struct AnimationInfo {
    int width = 0, height = 0;
    std::vector<double> durations;  // seconds, frame by frame
    int plays = -1;                 // WebP and APNG: 0 for ever; -1 when the file holds none
    double timeUnit = 0.001;        // the file's time unit, the tolerance of a duration
};

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// webpmux -info: the canvas, the loop count and a row per frame whose seventh
// column is its duration in milliseconds.
inline AnimationInfo webpInfo(const std::string& path)
{
    AnimationInfo info;
    for (const std::string& line : linesOf(runCommand("webpmux -info " + quoted(path)))) {
        if (std::sscanf(line.c_str(), "Canvas size: %d x %d", &info.width, &info.height) == 2)
            continue;
        if (const size_t at = line.find("Loop Count :"); at != std::string::npos)
            info.plays = std::atoi(line.c_str() + at + 12);
        int n = 0, w = 0, h = 0, x = 0, y = 0, ms = 0;
        char alpha[8];
        if (std::sscanf(line.c_str(), " %d: %d %d %7s %d %d %d", &n, &w, &h, alpha, &x, &y, &ms) == 7)
            info.durations.push_back(ms / 1000.0);
    }
    return info;
}

// ffprobe: the size and every frame's time and duration, from the packets
// in the order they are shown. A container that stores no duration for a
// packet shows it until the next one, the last until the file's end.
inline AnimationInfo ffprobeInfo(const std::string& path)
{
    AnimationInfo info;
    const std::string q = quoted(path);
    int num = 1, den = 1000;
    std::sscanf(runCommand("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,time_base "
                           "-of csv=p=0 " + q).c_str(),
                "%d,%d,%d/%d", &info.width, &info.height, &num, &den);
    info.timeUnit = std::max(double(num) / den, 0.001);
    std::vector<std::pair<double, double>> packets;  // time, duration (negative: none stored)
    for (const std::string& line : linesOf(runCommand(
             "ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,duration_time -of csv=p=0 " + q))) {
        const size_t comma = line.find(',');
        const std::string duration = comma == std::string::npos ? "" : line.substr(comma + 1);
        packets.emplace_back(std::atof(line.c_str()), duration.empty() || duration == "N/A" ? -1 : std::atof(duration.c_str()));
    }
    std::sort(packets.begin(), packets.end());
    const double end = packets.empty() ? 0 : packets.front().first + std::atof(
        runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " + q).c_str());
    for (size_t i = 0; i < packets.size(); ++i)
        info.durations.push_back(packets[i].second >= 0 ? packets[i].second
                                 : (i + 1 < packets.size() ? packets[i + 1].first : end) - packets[i].first);
    // APNG's acTL chunk: frame count, then the number of plays (big-endian).
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (const size_t at = bytes.find("acTL"); at != std::string::npos && at + 12 <= bytes.size()) {
        info.plays = 0;
        for (size_t i = at + 8; i < at + 12; ++i)
            info.plays = (info.plays << 8) | uint8_t(bytes[i]);
    }
    return info;
}

// The counter value each decoded frame shows (ten bands, bit 0 on top,
// white for 1), read from grey pictures of the file at their own size:
// ImageMagick's whole frames for WebP, ffmpeg's for the rest.
inline std::vector<int> counterValues(const std::string& path, int width, int height)
{
    const bool webp = path.size() > 5 && path.compare(path.size() - 5, 5, ".webp") == 0;
    const std::string grey = runCommand(
        webp ? "convert " + quoted(path) + " -coalesce -depth 8 gray:-"
             : "ffmpeg -v error -i " + quoted(path) + " -fps_mode passthrough -f rawvideo -pix_fmt gray -");
    std::vector<int> values;
    const size_t frameSize = size_t(width) * size_t(height);
    for (size_t at = 0; frameSize && at + frameSize <= grey.size(); at += frameSize) {
        int value = 0;
        for (int bit = 0; bit < 10; ++bit) {
            const int row = int((bit + 0.5) * height / 10);
            const uint8_t level = uint8_t(grey[at + size_t(row) * size_t(width) + size_t(width / 2)]);
            if (level >= 128)
                value |= 1 << bit;
        }
        values.push_back(value);
    }
    return values;
}

}  // namespace fw::test
