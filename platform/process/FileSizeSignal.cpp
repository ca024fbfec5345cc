/*
 * Sets SIGXFSZ to ignored, which programs started later inherit.
 */
#include "platform/process/FileSizeSignal.h"

#include <csignal>

namespace fw::process {

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace fw::process
