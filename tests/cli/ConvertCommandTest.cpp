// The converter run as a program, the way a user runs it.
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace fw::test;
namespace fs = std::filesystem;

namespace {

struct CliRun {
    int status;
    std::string output;
};

CliRun cli(const std::string& arguments)
{
    const std::string line = std::string(FW_BIN_DIR) + "/framewright-cli " + arguments + " 2>&1; echo \"#$?\"";
    std::string out = runCommand(line);
    const size_t mark = out.rfind('#');
    const int status = std::stoi(out.substr(mark + 1));
    out.erase(mark);
    return {status, out};
}

std::string fixture(const std::string& name) { return quoted(std::string(FW_FIXTURE_DIR) + "/" + name); }

}  // namespace

TEST(ConvertCommand, WritesAGifThatFfmpegReads)
{
    TempDir dir;
    const CliRun run = cli("convert " + fixture("counter-25fps-10s.mp4") + " --start 2 --end 6 --ips 2 --out-dir " +
                        quoted(dir.path().string()) + " --quiet");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string gif = dir.file("counter-25fps-10s.gif");
    EXPECT_NE(run.output.find(gif), std::string::npos) << run.output;
    const std::string frames = runCommand("ffprobe -v error -count_frames -show_entries stream=nb_read_frames "
                                          "-of csv=p=0 " + quoted(gif));
    EXPECT_EQ(std::stoi(frames), 9);
}

TEST(ConvertCommand, DryRunListsThePlanAndWritesNothing)
{
    TempDir dir;
    const CliRun run = cli("convert " + fixture("counter-25fps-10s.mp4") + " --end 3 --format png --dry-run --out-dir " +
                        quoted(dir.path().string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("image 3 at 00:00:03:000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("counter-25fps-10s3.png"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ConvertCommand, KeepsExistingFilesWithNo)
{
    TempDir dir;
    std::ofstream(dir.file("counter-25fps-10s.gif")) << "mine";
    const CliRun run = cli("convert " + fixture("counter-25fps-10s.mp4") + " --end 2 --no --quiet --out-dir " +
                        quoted(dir.path().string()));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("kept"), std::string::npos) << run.output;
    EXPECT_EQ(fs::file_size(dir.file("counter-25fps-10s.gif")), 4u);
}

TEST(ConvertCommand, FailuresExitNonZeroWithTheReason)
{
    TempDir dir;
    const std::string blocker = dir.file("file");
    std::ofstream(blocker) << "x";
    struct Case { std::string arguments; int status; const char* says; };
    for (const Case& c : std::vector<Case>{
             {"convert " + fixture("text.avi"), 1, "Can not be recognize the video format!"},
             {"convert " + fixture("empty.avi"), 1, "Can not be recognize the video format!"},
             {"convert " + fixture("counter-25fps-10s.mp4") + " --start 20", 1, "is empty"},
             {"convert " + fixture("counter-25fps-10s.mp4") + " --out-dir " + quoted(blocker + "/sub"), 1,
              "Error! current path is disabled!"},
             {"convert", 2, "no video given"},
             {"frobnicate", 2, "unknown command"},
         }) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}
