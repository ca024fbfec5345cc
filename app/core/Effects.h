// The colour effects every shown or written frame receives.
#pragma once

#include <array>
#include <string>

#include "platform/bitmap/FrameBitmap.h"

namespace fw {

// Output pictures (files, captures) and the preview differ only in "GrayScale".
enum class EffectVariant { Output, Preview };

// The effect names in the chooser's order; the index is the button's tag
// and the picture number of the effect's icon.
inline constexpr std::array<const char*, 12> kEffectNames = {
    "None", "Black/White", "GrayScale", "Emboss", "Invert", "Blur",
    "Sharpen", "Noise", "Brighten", "Red", "Green", "Blue",
};

// Applies the effect named effectName (exactly, case-sensitive; any other
// text means none) in place to a 24- or 32-bit picture. Alpha is left alone.
void applyEffect(FrameBitmap& picture, const std::string& effectName, EffectVariant variant);

}  // namespace fw
