// Types shared across the GIF engine: reduction and dither choices, the
// encoder kind, progress stages and the engine's exception.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace fw::gif {

enum TReductionMethod : uint8_t {
    rdNone = 0,
    rdSystem20 = 1,
    rdHalftone256 = 2,
    rdSystemGray4 = 3,
    rdMonochrome = 4,
    rdGrayScale256 = 5,
    rdWebCube216 = 6,
    rdOctree = 7,
};

// Values 3 to 6 name ditherers the program never selects; they are not built.
enum TDitherKind : uint8_t {
    dkNearest = 0,
    dkFloydSteinberg = 1,
    dkStucki = 2,
};

enum TEncoderKind : uint8_t {
    ekLZW = 0,
};

enum TProgressStage : uint8_t {
    psStarting = 0,
    psRunning = 1,
    psEnding = 2,
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Sender is the object reporting: the image, its frame list or one frame.
using TProgressEvent = std::function<void(const void* Sender, TProgressStage Stage, int PercentDone,
                                          bool RedrawNow, const TRect& R, const std::string& Msg)>;
// Warnings never stop an operation; without a handler they are dropped.
using TWarningEvent = std::function<void(const void* Sender, int Severity, const std::string& Message)>;

// Every error the engine raises carries one of a few fixed texts.
class GIFException : public std::runtime_error {
public:
    explicit GIFException(const std::string& message) : std::runtime_error(message) {}
};

namespace msg {
inline constexpr const char* UnsupportedVersion = "Unsupported GIF version";
inline constexpr const char* ColorTableOverflow = "Color table overflow";
inline constexpr const char* InvalidColorIndex = "Invalid color index";
inline constexpr const char* ColorNotInTable = "Color not in color table";
inline constexpr const char* ObjectNotSupported = "Object type not supported for operation";
inline constexpr const char* ImageTooLarge = "Image dimensions exceed GIF limits";
inline constexpr const char* WidthTooSmall = "Image width too small for contained frames";
inline constexpr const char* HeightTooSmall = "Image height too small for contained frames";
inline constexpr const char* ExceedsScreen = "Image exceeds Logical Screen size";
inline constexpr const char* Saving = "Saving...";
inline constexpr const char* Converting = "Converting...";
inline constexpr const char* Optimizing = "Optimizing...";
}  // namespace msg

}  // namespace fw::gif
