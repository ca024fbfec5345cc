/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP. The handler removes the unfinished files,
 * prints the count of finished ones if asked to, and then lets the signal end the program.
 */
#include "platform/imaging/Interrupt.h"

#include "platform/imaging/AtomicFile.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace fw::imaging {

namespace {

// Shared between normal code and the handler, hence volatile sig_atomic_t.
volatile std::sig_atomic_t telling = 0;

// Only async-signal-safe calls: the number is formatted by hand, written by write().
void tellInterrupted()
{
    const int files = committedFileCount();
    char digits[16];
    int n = files, length = 0;
    // Runs at least once, so 0 prints as "0". Digits come out lowest first: 120 is stored as 0, 2,
    // 1 and copied backwards below.
    do {
        digits[length++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0 && length < int(sizeof digits));
    char line[96] = "\nInterrupted: ";
    size_t at = std::strlen(line);
    while (length > 0)
        line[at++] = digits[--length];
    const char* rest = files == 1 ? " file written, none left half-written\n"
                                                 : " files written, none left half-written\n";
    const size_t restLength = std::strlen(rest);
    std::memcpy(line + at, rest, restLength);
    at += restLength;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, at);
}

void onInterrupt(int signal)
{
    removeUnfinishedFiles();
    if (telling)
        tellInterrupted();
    // The default action has to be back before the raise, or the signal would come to this handler
    // again. Raising it lets the parent process see which signal ended the program.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeUnfinishedFilesOnInterrupt(bool tell)
{
    // Set before the handlers are installed, so the first signal already finds the right value.
    telling = tell;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, onInterrupt);
}

}  // namespace fw::imaging
