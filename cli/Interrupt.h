// Ctrl-C (and hang-up or termination) during a conversion.
#pragma once

namespace fw::cli {

// From now on such a signal removes the files still being written, then ends
// the converter as the signal would: the files finished before stay, and no
// half-written file is left behind.
void removeUnfinishedFilesOnInterrupt();

}  // namespace fw::cli
