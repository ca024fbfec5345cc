#include "gif/GIFImage.h"
#include "gif/GIFStream.h"
#include "platform/imaging/AtomicFile.h"
#include "platform/imaging/Encoders.h"
#include "platform/imaging/Palette.h"

namespace fw::imaging {

void writeGif(const FrameBitmap& picture, const std::string& path, const WriterSettings& settings)
{
    // A real single-frame GIF from the engine, with the palette made here
    // (a GIF holds at most 256 colours, so true colour asks for 8 bits).
    const int depth = settings.depth() == 24 ? 8 : settings.depth();
    gif::TGIFImage image;
    image.AddFrame(toDepth(picture, depth));
    AtomicFile file(path);
    gif::TFileStream stream(file.open(), path);
    image.SaveToStream(stream);
    stream.Close();
    file.commit();
}

}  // namespace fw::imaging
