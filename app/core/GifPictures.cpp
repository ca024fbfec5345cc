/*
 * Plays a GIF held in memory as a viewer would: giflib decodes it through a read callback, then
 * each image is painted onto one running screen and a copy of that screen is kept. An image's
 * disposal is applied only after its copy is taken, so it shapes what the next image is drawn
 * over.
 */
#include "app/core/GifPictures.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace fw {
namespace {

struct Reading {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

int readBytes(GifFileType* file, GifByteType* into, int wanted)
{
    auto* reading = static_cast<Reading*>(file->UserData);
    // At most the bytes left are handed out, so the position never passes the end; a short or zero
    // count is how giflib learns that the data ran out.
    const size_t n = std::min(size_t(std::max(0, wanted)), reading->bytes.size() - reading->at);
    if (n > 0)  // an empty buffer has no data pointer to copy from
        std::memcpy(into, reading->bytes.data() + reading->at, n);
    reading->at += n;
    return int(n);
}

struct Closer {
    void operator()(GifFileType* file) const
    {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

}  // namespace

std::vector<FrameBitmap> shownPictures(const std::vector<uint8_t>& gif)
{
    Reading reading{gif};
    int error = 0;
    // The reading is declared first so that it outlives the file, whose UserData points at it.
    std::unique_ptr<GifFileType, Closer> file(DGifOpen(&reading, readBytes, &error));
    if (!file || DGifSlurp(file.get()) != GIF_OK || file->SWidth <= 0 || file->SHeight <= 0)
        return {};
    const int width = file->SWidth, height = file->SHeight;
    FrameBitmap screen(width, height, 24);
    screen.fill(0);
    std::vector<FrameBitmap> shown;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& at = image.ImageDesc;
        const ColorMapObject* colours = at.ColorMap ? at.ColorMap : file->SColorMap;
        // These values stand when an image has no control block; NO_TRANSPARENT_COLOR matches no
        // index.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(file.get(), i, &control);
        const FrameBitmap before = control.DisposalMode == DISPOSE_PREVIOUS ? screen : FrameBitmap();
        // Only the part of the image on the screen is drawn.
        const int left = std::max(0, at.Left), top = std::max(0, at.Top);
        const int right = std::min(width, at.Left + at.Width), bottom = std::min(height, at.Top + at.Height);
        for (int y = top; y < bottom; ++y) {
            // Indices keep the image's full width even when it is clipped: with Left 90 and Width
            // 20 on a screen 100 wide, 10 pixels are drawn, yet the next row starts 20 indices on.
            const GifByteType* indices = image.RasterBits + size_t(y - at.Top) * at.Width + (left - at.Left);
            uint8_t* row = screen.scanLine(y) + left * 3;
            for (int x = left; x < right; ++x, ++indices, row += 3) {
                if (*indices == control.TransparentColor || !colours || *indices >= colours->ColorCount)
                    continue;
                const GifColorType& c = colours->Colors[*indices];
                row[0] = c.Blue;
                row[1] = c.Green;
                row[2] = c.Red;
            }
        }
        shown.push_back(screen);
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            screen.fillRect(left, top, right - left, bottom - top, 0);
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            screen = before;
    }
    return shown;
}

}  // namespace fw
