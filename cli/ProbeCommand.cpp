// framewright-cli probe FILE: the clip's facts as the main window shows them.
#include "Command.h"

#include "app/core/ClipState.h"
#include "app/core/OpenVideo.h"
#include "app/core/ProgramFolder.h"
#include "app/core/VideoSource.h"

#include <cstdio>
#include <string>

namespace {

// Drops leading spaces only: "  a b " becomes "a b ", and a text of nothing but spaces becomes
// empty.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

int probe(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0] == "--help" || args[0] == "-h") {
        std::printf("Usage: framewright-cli probe FILE\n\n"
                    "Prints the video's duration, frame count, size, aspect and frame rate.\n");
        return args.size() == 1 ? 0 : 2;
    }
    // The decoder and clip are declared before the source built on them, so they are destroyed
    // after it.
    fw::FfmpegDecoder decoder;
    fw::ClipState clip;
    clip.appDir = fw::programFolder();
    fw::VideoSource source(decoder, clip);
    const fw::OpenResult result = fw::openVideo(source, args[0]);
    // A failure writes only to standard error, leaving standard output empty for scripts, and the
    // decoder's own text follows on its own line when there is one.
    if (!result.opened()) {
        std::fprintf(stderr, "%s\n", trimmed(result.message).c_str());
        if (!result.decoderError.empty())
            std::fprintf(stderr, "%s\n", result.decoderError.c_str());
        return 1;
    }
    // The labels arrive as finished text from openVideo, so nothing is calculated or formatted
    // again here.
    const fw::ClipLabels& l = result.labels;
    std::printf("Duration: %s\nTotal frames: %s\nSize: %s\nAspect: %s\nFrame Rate: %s\n", l.duration.c_str(),
                l.frames.c_str(), l.size.c_str(), l.aspect.c_str(), l.fps.c_str());
    return 0;
}

const fw::cli::CommandRegistrar registrar("probe", "print a video's facts as the main window shows them", probe);

}  // namespace
