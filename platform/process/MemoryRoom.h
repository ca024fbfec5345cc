// How much memory this process may still take: what the system has available,
// and no more than its address-space limit (ulimit -v) leaves.
#pragma once

#include <cstdint>

namespace fw::process {

// Bytes; the largest value when nothing can be read.
uint64_t memoryRoomBytes();

}  // namespace fw::process
