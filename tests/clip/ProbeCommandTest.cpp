#include "tests/fixtures/CounterClip.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ProbeRun {
    int status;
    std::string output;  // stdout and stderr together
};

ProbeRun probe(const std::string& program, const std::string& file)
{
    const std::string command = "'" + program + "' probe '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProbeRun r{-1, ""};
    if (!pipe)
        return r;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, got);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kCli = std::string(FW_BIN_DIR) + "/framewright-cli";

}  // namespace

TEST(ProbeCommand, PrintsTheFactsAsTheMainWindowShowsThem)
{
    const ProbeRun r = probe(kCli, fw::fixtures::path("counter-25fps-10.04s.mp4"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Duration: 00:00:10:040\nTotal frames: 251\nSize: 160 x 120\nAspect: 1.33 : 1\n"
                        "Frame Rate: 25 FPS\n");
}

TEST(ProbeCommand, SizeAndAspectAreAsShown)
{
    // Non-square samples (3:2, 32:27) and a quarter turn.
    const struct {
        const char* file;
        const char* facts;
    } cases[] = {{"sar-wide.mp4", "Size: 136 x 60\nAspect: 2.27 : 1\n"},
                 {"sar-dvd.mp4", "Size: 214 x 120\nAspect: 1.78 : 1\n"},
                 {"sar-turned.mp4", "Size: 60 x 136\nAspect: .44 : 1\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProbeRun r = probe(kCli, fw::fixtures::path(c.file));
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.output.find(c.facts), std::string::npos) << r.output;
    }
}

TEST(ProbeCommand, RefusesWhatIsNotAUsableVideo)
{
    for (const char* file : {"text.avi", "empty.avi", "audio-only.m4a", "no-duration.h264", "missing.avi"}) {
        SCOPED_TRACE(file);
        const ProbeRun r = probe(kCli, fw::fixtures::path(file));
        EXPECT_EQ(r.status, 1);
        const std::string said = std::string(file) == "missing.avi" ? "The video file does not exist!\n"
                                                                     : "Can not be recognize the video format!\n";
        EXPECT_EQ(r.output.rfind(said, 0), 0u) << r.output;
        EXPECT_GT(r.output.size(), 41u);  // and the decoder's reason
    }
}

TEST(ProbeCommand, WithoutItsLibrariesSaysLaunchError)
{
    namespace fs = std::filesystem;
    const fw::test::TempDir scratch;
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "LibAV");
    fs::copy_file(kCli, dir / "framewright-cli");
    ProbeRun r = probe((dir / "framewright-cli").string(), fw::fixtures::path("counter-25fps-10s.mp4"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("Launch error, please reinstall.\n", 0), 0u) << r.output;

    // A library that is not one.
    for (const auto& entry : fs::directory_iterator(std::string(FW_BIN_DIR) + "/LibAV"))
        fs::copy_file(entry.path(), dir / "LibAV" / entry.path().filename());
    fs::resize_file(dir / "LibAV" / "libavcodec.so.59", 4096);
    r = probe((dir / "framewright-cli").string(), fw::fixtures::path("counter-25fps-10s.mp4"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("Launch error, please reinstall.\n", 0), 0u) << r.output;
}
