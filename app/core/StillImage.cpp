/*
 * Writes a still picture through the encoder that its path's extension selects: gif goes to the
 * GIF engine by way of writeImageWith and writeGif, every other name goes straight to writeImage.
 */
#include "app/core/StillImage.h"

#include <algorithm>

#include "gif/GIFImage.h"
#include "gif/GIFStream.h"
#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Palette.h"

namespace fw {

namespace {

bool isGifName(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name, so "out.gif/frame" counts as having no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for the negative values that
    // non-ASCII bytes have where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == "gif";
}

void writeGif(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    const int depth = settings.depth() == 24 ? 8 : settings.depth();
    gif::TGIFImage image;
    image.AddFrame(imaging::toDepth(picture, depth));
    imaging::AtomicFile file(path);
    gif::TFileStream stream(file.open(), path);
    image.SaveToStream(stream);
    stream.Close();
    // Commit comes last, so an exception thrown while encoding leaves the function before it.
    file.commit();
}

}  // namespace

WriteResult writeStillImage(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    return isGifName(path) ? writeImageWith(writeGif, picture, path, settings) : writeImage(picture, path, settings);
}

bool isStillImageName(const std::string& path)
{
    return isGifName(path) || isWritableImageName(path);
}

}  // namespace fw
