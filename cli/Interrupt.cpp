/*
 * Routes three signals to one handler, which cleans up first and then raises the same signal with
 * its default action restored.
 */
#include "Interrupt.h"

#include "platform/imaging/AtomicFile.h"

#include <csignal>

namespace fw::cli {

namespace {

void onInterrupt(int signal)
{
    imaging::removeUnfinishedFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeUnfinishedFilesOnInterrupt()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, onInterrupt);
}

}  // namespace fw::cli
