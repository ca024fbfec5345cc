#include "platform/imaging/Interrupt.h"

#include "platform/imaging/AtomicFile.h"

#include <csignal>

namespace fw::imaging {

namespace {

void onInterrupt(int signal)
{
    removeUnfinishedFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeUnfinishedFilesOnInterrupt()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, onInterrupt);
}

}  // namespace fw::imaging
