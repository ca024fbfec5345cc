// Many conversions in one process, as a long session in the program makes
// them: open, grab and generate again and again. Memory stays flat, and under
// the sanitizers LeakSanitizer finds nothing at exit.
#include "tests/generation/GenerationSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>

// The sanitizer builds (gcc's and clang's alike) define FW_ADDRESS_SANITIZER.
#if defined(FW_ADDRESS_SANITIZER)
#define FW_UNDER_ASAN 1
#endif

using namespace fw;
using namespace fw::test;

namespace {

// Resident memory in KiB, after handing freed memory back.
long residentKiB()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

TEST(Soak, TwoHundredConversionsInOneProcessKeepMemoryFlat)
{
    constexpr int kCycles = 200, kSettled = 20;
    const OutputFormat formats[] = {OutputFormat::AnimatedGif, OutputFormat::Png, OutputFormat::Jpeg,
                                    OutputFormat::Bmp};
    long settled = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        GrabbedClip g("counter-25fps-10s.mp4", "clip.mp4", 0, 2, 2);
        ASSERT_TRUE(g.opened);
        g.clip.wallLayout = cycle % 5 == 4 ? WallLayout::TVWall : WallLayout::General;
        ScriptedHost host;
        OutputChoices choices;
        choices.format = formats[cycle % 4];
        choices.colorReduction = cycle % 7;
        const GenerationSummary summary = g.generate(host, choices);
        ASSERT_FALSE(summary.written.empty()) << "cycle " << cycle;
        ASSERT_TRUE(summary.failures.empty()) << summary.failures.front();
        if (cycle + 1 == kSettled)
            settled = residentKiB();
    }
    const long end = residentKiB();
    const double perCycle = double(end - settled) / (kCycles - kSettled);
    std::printf("  resident memory: %ld KiB after %d cycles, %ld KiB after %d: %+.1f KiB per cycle\n", settled,
                kSettled, end, kCycles, perCycle);
#ifndef FW_UNDER_ASAN
    // Generous: a real leak of a frame or a decoder per cycle is tens of KiB at least.
    // (Under AddressSanitizer freed memory sits in quarantine; LeakSanitizer judges there.)
    EXPECT_LT(perCycle, 16.0);
#endif
}
