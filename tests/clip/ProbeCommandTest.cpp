/*
 * Runs the command-line converter's probe command as a separate process and checks its exit status
 * and printed text. Good clips must give status 0 and the expected facts; unusable files and
 * missing or damaged libraries must give status 1 and a message at the very start of the output.
 * The tests share only the path of the built program.
 */
#include "tests/fixtures/CounterClip.h"
#include "tests/fixtures/ShownSizes.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace {

// The converter `program` run on `file` with the probe command.
fw::test::ConverterRun probe(const std::string& program, const std::string& file)
{
    return fw::test::runConverter("probe " + fw::test::quoted(file), "", program);
}

const std::string kCli = std::string(FW_BIN_DIR) + "/framewright-cli";

}  // namespace

TEST(ProbeCommand, PrintsTheFactsAsTheMainWindowShowsThem)
{
    const fw::test::ConverterRun r = probe(kCli, fw::fixtures::path("counter-25fps-10.04s.mp4"));
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so an added or reordered line fails here. 251 frames at 25 FPS
    // last 10.04 s, printed with milliseconds as the last field, and 160 / 120 rounds to 1.33.
    EXPECT_EQ(r.output, "Duration: 00:00:10:040\nTotal frames: 251\nSize: 160 x 120\nAspect: 1.33 : 1\n"
                        "Frame Rate: 25 FPS\n");
}

TEST(ProbeCommand, SizeAndAspectAreAsShown)
{
    // Non-square samples and turned pictures.
    using Clips = std::span<const fw::fixtures::ShownSize>;
    // A span gives both arrays one type whatever their lengths, so one loop can serve them.
    for (const Clips clips : {Clips(fw::fixtures::kSampleAspectClips), Clips(fw::fixtures::kTurnedClips)})
        for (const fw::fixtures::ShownSize& c : clips) {
            SCOPED_TRACE(c.file);
            const fw::test::ConverterRun r = probe(kCli, fw::fixtures::path(c.file));
            EXPECT_EQ(r.status, 0);
            const std::string facts = "Size: " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                      "\nAspect: " + c.aspect + "\n";
            // Both lines are sought as one block, so they must be adjacent and in this order; the
            // closing newline stops a longer aspect from matching.
            EXPECT_NE(r.output.find(facts), std::string::npos) << r.output;
        }
}

TEST(ProbeCommand, RefusesWhatIsNotAUsableVideo)
{
    for (const char* file : {"text.avi", "empty.avi", "audio-only.m4a", "no-duration.h264", "missing.avi"}) {
        SCOPED_TRACE(file);
        const fw::test::ConverterRun r = probe(kCli, fw::fixtures::path(file));
        EXPECT_EQ(r.status, 1);
        const std::string said = std::string(file) == "missing.avi" ? "The video file does not exist!\n"
                                                                     : "Can not be recognize the video format!\n";
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.output.rfind(said, 0), 0u) << r.output;
        // The longer message is 39 characters with its newline, so passing 41 takes further text
        // in either case.
        EXPECT_GT(r.output.size(), 41u);  // and the decoder's reason
    }
}

TEST(ProbeCommand, WithoutItsLibrariesSaysLaunchError)
{
    namespace fs = std::filesystem;
    const fw::test::TempDir scratch;
    const fs::path& dir = scratch.path();
    // The program is copied beside an empty LibAV folder, away from the built one's libraries.
    fs::create_directories(dir / "LibAV");
    fs::copy_file(kCli, dir / "framewright-cli");
    fw::test::ConverterRun r = probe((dir / "framewright-cli").string(), fw::fixtures::path("counter-25fps-10s.mp4"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("Launch error, please reinstall.\n", 0), 0u) << r.output;

    // A library that is not one.
    for (const auto& entry : fs::directory_iterator(std::string(FW_BIN_DIR) + "/LibAV"))
        fs::copy_file(entry.path(), dir / "LibAV" / entry.path().filename());
    // Cutting the copy to 4096 bytes leaves a file of the right name that cannot load, so a check
    // for its presence alone would not be enough.
    fs::resize_file(dir / "LibAV" / "libavcodec.so.59", 4096);
    r = probe((dir / "framewright-cli").string(), fw::fixtures::path("counter-25fps-10s.mp4"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("Launch error, please reinstall.\n", 0), 0u) << r.output;
}
