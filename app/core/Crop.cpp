#include "app/core/Crop.h"

#include "platform/imaging/Resample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace fw {
namespace {

// Digits only, at most six of them: no sign, no spaces, no overflow.
std::optional<int> digitsAt(const std::string& text, size_t& i)
{
    const size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - from < 7)
        ++i;
    if (i == from || i - from > 6)
        return std::nullopt;
    return std::stoi(text.substr(from, i - from));
}

}  // namespace

std::optional<CropRect> parseCropText(const std::string& text)
{
    CropRect crop;
    size_t i = 0;
    const auto w = digitsAt(text, i);
    if (!w || i >= text.size() || (text[i] != 'x' && text[i] != 'X'))
        return std::nullopt;
    const auto h = digitsAt(text, ++i);
    if (!h || i >= text.size() || text[i] != '+')
        return std::nullopt;
    const auto x = digitsAt(text, ++i);
    if (!x || i >= text.size() || text[i] != '+')
        return std::nullopt;
    const auto y = digitsAt(text, ++i);
    if (!y || i != text.size())
        return std::nullopt;
    return CropRect{*x, *y, *w, *h};
}

std::string cropText(const CropRect& crop)
{
    if (!crop.active())
        return {};
    return std::to_string(crop.width) + "x" + std::to_string(crop.height) + "+" + std::to_string(crop.x) + "+" +
           std::to_string(crop.y);
}

std::string cropProblem(const CropRect& crop, int pictureWidth, int pictureHeight)
{
    if (crop.width < kCropSmallest || crop.height < kCropSmallest)
        return "The crop must be at least 2 x 2 pixels.";
    if (crop.x < 0 || crop.y < 0 || int64_t(crop.x) + crop.width > pictureWidth ||
        int64_t(crop.y) + crop.height > pictureHeight)
        return "The crop " + cropText(crop) + " lies outside the picture (" + std::to_string(pictureWidth) + " x " +
               std::to_string(pictureHeight) + ").";
    return {};
}

void cropPicture(FrameBitmap& picture, const CropRect& crop, int shownWidth, int shownHeight)
{
    if (!crop.active() || !cropProblem(crop, shownWidth, shownHeight).empty())
        return;
    if (picture.bitsPerPixel() < 24)
        picture = picture.converted(24);
    if (picture.width() != shownWidth || picture.height() != shownHeight)
        picture = resample(picture, shownWidth, shownHeight, ResampleFilter::Lanczos3);
    const int bytesPerPixel = picture.bitsPerPixel() / 8;
    FrameBitmap part(crop.width, crop.height, picture.bitsPerPixel());
    part.colorTable() = picture.colorTable();
    for (int y = 0; y < crop.height; ++y)
        std::memcpy(part.scanLine(y), picture.scanLine(crop.y + y) + size_t(crop.x) * bytesPerPixel,
                    size_t(crop.width) * bytesPerPixel);
    picture = std::move(part);
}

CropRect centredCrop(double ratio, int pictureWidth, int pictureHeight)
{
    CropRect crop{0, 0, pictureWidth, pictureHeight};
    if (ratio <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return crop;
    if (double(pictureWidth) / pictureHeight > ratio)
        crop.width = std::max(kCropSmallest, int(std::lround(pictureHeight * ratio)));
    else
        crop.height = std::max(kCropSmallest, int(std::lround(pictureWidth / ratio)));
    crop.width = std::min(crop.width, pictureWidth);
    crop.height = std::min(crop.height, pictureHeight);
    crop.x = (pictureWidth - crop.width) / 2;
    crop.y = (pictureHeight - crop.height) / 2;
    return crop;
}

}  // namespace fw
