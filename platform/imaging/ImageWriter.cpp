/*
 * Finds an encoder by the file name's extension, runs it and turns the exceptions it throws into a
 * WriteResult. The name check and the write share one table lookup, so a name reported as writable
 * is one for which writeImage has an encoder. Callers with their own encoder enter at
 * writeImageWith, past the lookup but with the same checks.
 */
#include "platform/imaging/ImageWriter.h"

#include <algorithm>
#include <exception>
#include <new>

#include "platform/imaging/Encoders.h"

namespace fw {

namespace {
struct Format {
    // Lower case and without the dot: encoderFor lowers only the path's part before comparing.
    const char* extension;
    Encoder encode;
};

constexpr Format kFormats[] = {
    {"jpg", imaging::writeJpeg}, {"jpeg", imaging::writeJpeg}, {"bmp", imaging::writeBmp},
    {"tga", imaging::writeTga},  {"tif", imaging::writeTiff},  {"tiff", imaging::writeTiff},
    {"pcx", imaging::writePcx},  {"dcx", imaging::writeDcx},   {"png", imaging::writePng},
    {"ico", imaging::writeIco},  {"pxm", imaging::writePpm},   {"ppm", imaging::writePpm},
    {"pnm", imaging::writePpm},  {"pgm", imaging::writePgm},   {"pbm", imaging::writePbm},
    {"jp2", imaging::writeJp2},  {"j2k", imaging::writeJ2k},
};

Encoder encoderFor(const std::string& path)
{
    // In "a.b/pic" the dot is at 1 and the slash at 3, so the dot belongs to the directory and the
    // name has no extension.
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    // "A.JPG" gives "jpg"; a name ending in a dot gives an empty string, which matches no entry.
    std::string extension = path.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can give for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const Format& f : kFormats)
        if (extension == f.extension)
            return f.encode;
    return nullptr;
}
}  // namespace

bool isWritableImageName(const std::string& path)
{
    return encoderFor(path) != nullptr;
}

WriteResult writeImage(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    const Encoder encode = encoderFor(path);
    if (!encode)
        return {false, "No image format is known for \"" + path + "\""};
    return writeImageWith(encode, picture, path, settings);
}

WriteResult writeImageWith(Encoder encode, const FrameBitmap& picture, const std::string& path,
                           const WriterSettings& settings)
{
    // Refused before the encoder runs, so no file is touched.
    if (picture.empty())
        return {false, "An empty picture cannot be written to \"" + path + "\""};
    try {
        encode(picture, path, settings);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first to be reached.
        return {false, "Not enough memory to write \"" + path + "\""};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
    return {};
}

}  // namespace fw
