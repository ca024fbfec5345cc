// What every program that writes files does first: a write past the file-size
// limit (ulimit -f) must fail with EFBIG through the normal error path, which
// names the file and removes the partial one, instead of the kernel's SIGXFSZ
// killing the program mid-write and leaving the partial file behind.
#pragma once

namespace fw::process {

// Ignores SIGXFSZ for the whole process. Call at the start of main().
void ignoreFileSizeSignal();

}  // namespace fw::process
