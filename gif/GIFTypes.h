// Types shared across the GIF engine: reduction and dither choices, the
// encoder kind, progress stages and the engine's exception.
#pragma once

#include <cstdint>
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

// Every error the engine raises carries one of a few fixed texts.
class GIFException : public std::runtime_error {
public:
    explicit GIFException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace fw::gif
