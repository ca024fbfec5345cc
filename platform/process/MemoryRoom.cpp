/*
 * Takes the smaller of two figures: the memory the system reports as available and what is left
 * below the address-space limit. A figure that cannot be read, or a limit that is not set, does
 * not bound the result.
 */
#include "platform/process/MemoryRoom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace fw::process {

namespace {

// A "Name:   1234 kB" line of a /proc file, in bytes; 0 when absent.
uint64_t procKilobytes(const char* file, const char* name)
{
    std::FILE* in = std::fopen(file, "re");
    if (!in)
        return 0;
    char line[256];
    uint64_t bytes = 0;
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, in)) {
        unsigned long long kilobytes = 0;
        // The names passed in end with their colon, so a longer name with the same beginning does
        // not match.
        if (std::strncmp(line, name, length) == 0 && std::sscanf(line + length, " %llu", &kilobytes) == 1) {
            bytes = uint64_t(kilobytes) * 1024;
            break;
        }
    }
    std::fclose(in);
    return bytes;
}

}  // namespace

uint64_t memoryRoomBytes()
{
    uint64_t room = std::numeric_limits<uint64_t>::max();
    if (const uint64_t available = procKilobytes("/proc/meminfo", "MemAvailable:"))
        room = available;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const uint64_t used = procKilobytes("/proc/self/status", "VmSize:");
        // Use at or above the limit gives 0; the unsigned subtraction would wrap to a huge number.
        room = std::min<uint64_t>(room, limit.rlim_cur > used ? limit.rlim_cur - used : 0);
    }
    return room;
}

}  // namespace fw::process
