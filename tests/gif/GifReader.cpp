/*
 * Decodes a GIF held in memory through giflib into plain structs, then paints those frames onto a
 * canvas to give the picture on screen after each one. giflib pulls its input through a read
 * callback that walks the byte vector, so nothing touches the disk. Everything wanted is copied
 * out of giflib's structures before the handle is closed, so the result owns its data. Decoding
 * errors come back as text with ok left false, and compositing then works on the decoded structs
 * alone.
 */
#include "GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace fw::gif::test {

namespace {

// The read position giflib's callback carries from call to call; the bytes are borrowed, not
// copied.
struct Source {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

int readBytes(GifFileType* gif, GifByteType* buf, int n)
{
    auto* src = static_cast<Source*>(gif->UserData);
    // Cannot wrap below zero, because pos only moves by amounts already limited to what is left.
    const size_t left = src->bytes->size() - src->pos;
    const size_t take = std::min(left, size_t(n));
    std::memcpy(buf, src->bytes->data() + src->pos, take);
    src->pos += take;
    // At the end of the data this is less than n, which is how giflib learns that the file was cut
    // short.
    return int(take);
}

std::vector<Rgb> colorsOf(const ColorMapObject* map)
{
    std::vector<Rgb> out;
    if (map)
        for (int i = 0; i < map->ColorCount; ++i)
            out.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return out;
}

int loopCountOf(const SavedImage& image)
{
    // Stops one short of the end because the loop count sits in the block after the application
    // block.
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& app = image.ExtensionBlocks[i];
        const ExtensionBlock& sub = image.ExtensionBlocks[i + 1];
        // The data is a 1 and then the count, low byte first: 1, 0x2C, 0x01 gives 0x2C + 256 =
        // 300.
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            !std::memcmp(app.Bytes, "NETSCAPE2.0", 11) && sub.Function == CONTINUE_EXT_FUNC_CODE &&
            sub.ByteCount >= 3 && sub.Bytes[0] == 1)
            return sub.Bytes[1] | (sub.Bytes[2] << 8);
    }
    return -1;
}

}  // namespace

DecodedGif DecodeWithGiflib(const std::vector<uint8_t>& bytes)
{
    DecodedGif out;
    // Copied before giflib runs, so the signature is there even when decoding fails.
    if (bytes.size() >= 6)
        out.version.assign(bytes.begin(), bytes.begin() + 6);
    Source src{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, readBytes, &error);
    if (!gif) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        // The error code lives in the handle, so it must be read before the close frees it.
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.global = colorsOf(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        DecodedFrame f;
        f.left = image.ImageDesc.Left;
        f.top = image.ImageDesc.Top;
        f.width = image.ImageDesc.Width;
        f.height = image.ImageDesc.Height;
        f.localTable = image.ImageDesc.ColorMap != nullptr;
        // Without a local table the frame gets its own copy of the global one, so users of colors
        // need not know which applied.
        f.colors = f.localTable ? colorsOf(image.ImageDesc.ColorMap) : out.global;
        f.pixels.assign(image.RasterBits, image.RasterBits + size_t(f.width) * f.height);
        GraphicsControlBlock gcb;
        // Without a control block the call fails and the defaults stay: transparent -1, disposal
        // 0, delay 0.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            f.transparent = gcb.TransparentColor;
            f.disposal = gcb.DisposalMode;
            f.delay = gcb.DelayTime;
        }
        if (i == 0)
            out.loopCount = loopCountOf(image);
        out.frames.push_back(std::move(f));
    }
    DGifCloseFile(gif, &error);
    out.ok = true;
    return out;
}

std::vector<std::vector<uint32_t>> Composite(const DecodedGif& gif)
{
    std::vector<std::vector<uint32_t>> screens;
    std::vector<uint32_t> canvas(size_t(gif.width) * gif.height, Unpainted);
    for (const DecodedFrame& f : gif.frames) {
        // Taken before painting, since restoring to previous needs the canvas as it was without
        // this frame.
        const std::vector<uint32_t> before = canvas;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                const int sx = f.left + x, sy = f.top + y;
                const uint8_t p = f.pixels[size_t(y) * f.width + x];
                // A transparent value of -1 matches no byte, so such a frame paints every pixel
                // that falls on the screen.
                if (p == f.transparent || sx >= gif.width || sy >= gif.height)
                    continue;
                const Rgb c = p < f.colors.size() ? f.colors[p] : Rgb{};
                canvas[size_t(sy) * gif.width + sx] = makeColor(c.r, c.g, c.b);
            }
        }
        // The screen is recorded before disposal, which only affects what the next frame is drawn
        // over.
        screens.push_back(canvas);
        if (f.disposal == DISPOSE_BACKGROUND) {
            for (int y = f.top; y < std::min(gif.height, f.top + f.height); ++y)
                for (int x = f.left; x < std::min(gif.width, f.left + f.width); ++x)
                    canvas[size_t(y) * gif.width + x] = Unpainted;
        } else if (f.disposal == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    return screens;
}

}  // namespace fw::gif::test
