// Ctrl-C (and hang-up or termination) while files are being written, in the
// converter and the window program alike.
#pragma once

namespace fw::imaging {

// From now on such a signal removes the files still being written, then ends
// the program as the signal would: the files finished before stay, and no
// half-written file is left behind. With `tell`, it first says so on standard
// error: "Interrupted: 3 files written, none left half-written".
void removeUnfinishedFilesOnInterrupt(bool tell = false);

}  // namespace fw::imaging
