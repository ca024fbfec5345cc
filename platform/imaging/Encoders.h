// The format encoders behind writeImage. Each takes a non-empty picture of
// any depth, brings it to the depth it stores and writes the file, throwing
// std::runtime_error with the reason when it cannot.
#pragma once

#include <string>

#include "platform/imaging/ImageWriter.h"

namespace fw::imaging {

void writeBmp(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeTga(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writePcx(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeDcx(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeIco(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writePpm(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writePgm(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writePbm(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeJpeg(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writePng(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeTiff(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeJp2(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);
void writeJ2k(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings);

}  // namespace fw::imaging
