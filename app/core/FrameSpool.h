// Pictures kept in order for a later pass: in memory up to a budget, then in
// an unnamed temporary file, so a long run holds a bounded amount of memory.
#pragma once

#include "platform/bitmap/FrameBitmap.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace fw {

// What a run's strip of output frames holds in memory before the rest goes to
// the temporary file. Small: the strip is read once, in order, so the system's
// file cache serves it as well, without counting against the run's memory.
inline constexpr size_t kStripMemoryBudget = size_t(8) << 20;

class FrameSpool {
public:
    explicit FrameSpool(size_t memoryBudget) : budget_(memoryBudget) {}
    ~FrameSpool();
    FrameSpool(const FrameSpool&) = delete;
    FrameSpool& operator=(const FrameSpool&) = delete;

    void push(const FrameBitmap& picture);
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Picture n, handed over: a picture kept in memory is released by this.
    void take(size_t n, FrameBitmap& out);
    // A copy of picture n, which stays for later reads.
    void read(size_t n, FrameBitmap& out);

private:
    void readFromFile(size_t n, FrameBitmap& out);

    struct Entry {
        int width = 0, height = 0, bitsPerPixel = 0;
        int64_t fileOffset = -1;  // -1: in memory
        FrameBitmap picture;
    };
    size_t budget_, inMemory_ = 0;
    std::FILE* file_ = nullptr;
    int64_t fileSize_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace fw
