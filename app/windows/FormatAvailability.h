// The output formats FFmpeg cannot write here, shown as such in the format list.
#pragma once

class QComboBox;

namespace fw {

// Disables the items of the format list whose encoder the FFmpeg found at run
// time lacks, each with the reason in its text and tooltip; a chosen one that
// is disabled gives way to the animated GIF.
void markUnavailableFormats(QComboBox& formatList);

}  // namespace fw
