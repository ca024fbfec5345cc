// Faults in the middle of a conversion, on the real converter: the disk fills
// (each file may grow to 16 KiB only), or the user presses Ctrl-C. The files
// finished before stay as they were, nothing half-written is left, and the
// message names the file that failed and why.
#include "tests/generation/GenerationSupport.h"
#include "tests/support/ConverterRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

using namespace fw::test;
namespace fs = std::filesystem;

extern char** environ;

namespace {

const std::string kCli = FW_BIN_DIR "/framewright-cli";
const std::string kClip = fixture("hostile/quiet-then-busy.mp4");  // 1 s black, then 1 s busy

// The converter on the clip, its files limited to `limitKiB` (0: no limit).
ConverterRun convert(const std::string& options, const fs::path& out, int limitKiB)
{
    const std::string limit = limitKiB ? "trap '' XFSZ; ulimit -f " + std::to_string(limitKiB) + ";" : "";
    return runConverter("convert " + quoted(kClip) + " " + options + " --yes --quiet --out-dir " + quoted(out.string()),
                        limit);
}

}  // namespace

// The first still that cannot be written is named with the reason, and the
// run stops there: every later still would fail the same way.
TEST(MidRunFault, TheDiskFillingPartWayKeepsTheFinishedStillsAndStopsAtTheFirstFailure)
{
    TempDir dir;
    // Without the limit: 4 stills, two black (small) and two busy (large).
    const ConverterRun fine = convert("--format png --ips 2", dir.path() / "whole", 0);
    ASSERT_EQ(fine.status, 0) << fine.output;
    ASSERT_EQ(namesIn(dir.path() / "whole"),
              (std::vector<std::string>{"quiet-then-busy0.png", "quiet-then-busy1.png", "quiet-then-busy2.png",
                                        "quiet-then-busy3.png"}));
    ASSERT_LT(fs::file_size(dir.path() / "whole/quiet-then-busy1.png"), 16384u);
    ASSERT_GT(fs::file_size(dir.path() / "whole/quiet-then-busy2.png"), 16384u);

    const fs::path out = dir.path() / "full";
    const ConverterRun full = convert("--format png --ips 2", out, 16);
    const std::string& output = full.output;
    EXPECT_EQ(full.status, 1) << "a failure is not reported as success";
    const size_t at = output.find((out / "quiet-then-busy2.png").string());
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_NE(output.find("File too large", at), std::string::npos) << output;
    EXPECT_EQ(output.find("quiet-then-busy3.png"), std::string::npos) << "the run goes on after the disk is full: " << output;
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"quiet-then-busy0.png", "quiet-then-busy1.png"}));
    for (const char* kept : {"quiet-then-busy0.png", "quiet-then-busy1.png"})
        EXPECT_EQ(readFile((out / kept).string()), readFile((dir.path() / "whole" / kept).string())) << kept;
}

TEST(MidRunFault, TheDiskFillingWhileTheGifIsWrittenKeepsTheOldGif)
{
    TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    std::ofstream(out / "quiet-then-busy.gif") << "the GIF of an earlier run";
    const ConverterRun full = convert("--ips 10", out, 16);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find((out / "quiet-then-busy.gif").string() + "\": File too large"), std::string::npos)
        << full.output;
    EXPECT_EQ(namesIn(out), std::vector<std::string>{"quiet-then-busy.gif"});
    const std::vector<uint8_t> old = readFile((out / "quiet-then-busy.gif").string());
    EXPECT_EQ(std::string(old.begin(), old.end()), "the GIF of an earlier run");
}

namespace {

// Runs the converter with `options` into `out`, and presses Ctrl-C once
// `finishedBefore` files of the extension `finished` are complete and the next
// is being written: its ".part" file has appeared and not yet been moved to
// its name. Fails the test when that moment never comes or the run ended by itself.
// What the converter said on standard error goes to `said`.
void interruptWhileWriting(const std::vector<std::string>& options, const fs::path& out, const std::string& finished,
                           int finishedBefore, std::string& said)
{
    std::vector<std::string> args = {kCli, "convert", kClip, "--yes", "--quiet", "--out-dir", out.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The folder is watched from before the start, so no write, however short, goes unseen.
    fs::create_directory(out);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, out.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    // What it says on standard error is kept, beside the output folder, for the end.
    const std::string saidFile = (out.parent_path() / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, saidFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int done = 0;
    std::string writing;
    while (!(done >= finishedBefore && !writing.empty()) && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0)
            continue;
        alignas(inotify_event) char events[4096];
        const ssize_t size = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            const std::string name = event->len ? event->name : "";
            if ((event->mask & IN_CREATE) && name.find(".part") != std::string::npos)
                writing = name;
            else if ((event->mask & IN_MOVED_TO) && name.ends_with(finished)) {
                ++done;
                writing.clear();
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    EXPECT_GE(done, finishedBefore) << "the converter wrote too little";
    EXPECT_FALSE(writing.empty()) << "no file begun after the " << finishedBefore << " finished";
    ASSERT_EQ(kill(pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::vector<uint8_t> text = readFile(saidFile);
    said.assign(text.begin(), text.end());
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the interrupt";
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace

TEST(MidRunFault, CtrlCLeavesTheFinishedStillsAndNoPartialFile)
{
    TempDir dir;
    const fs::path out = dir.path() / "out";
    // Many large stills: the run lasts long enough to be interrupted in the middle.
    std::string said;
    ASSERT_NO_FATAL_FAILURE(
        interruptWhileWriting({"--format", "bmp", "--ips", "25", "--width", "480"}, out, ".bmp", 3, said));

    // Only whole stills: each as long as its header says, and read whole by ImageMagick.
    const std::vector<std::string> left = namesIn(out);
    ASSERT_GE(left.size(), 3u);
    ASSERT_LT(left.size(), 50u);
    for (const std::string& name : left) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(name.ends_with(".bmp")) << "a leftover file";
        const std::vector<uint8_t> bmp = readFile((out / name).string());
        ASSERT_GE(bmp.size(), 54u);
        EXPECT_EQ(bmp.size(), size_t(bmp[2] | bmp[3] << 8 | bmp[4] << 16 | bmp[5] << 24));
        EXPECT_EQ(bmp.size(), 54u + 480u * 360u * 3u);
        EXPECT_EQ(runCommand("identify -format '%w %h' " + quoted((out / name).string())), "480 360");
    }
    EXPECT_NE(said.find("Interrupted: " + std::to_string(left.size()) + " files written, none left half-written\n"),
              std::string::npos)
        << said;
}

// Fitting under a limit encodes the GIF again and again: Ctrl-C during its
// first full encode leaves no file at all.
TEST(MidRunFault, CtrlCWhileFittingTheGifUnderALimitLeavesNoFile)
{
    TempDir dir;
    const fs::path out = dir.path() / "out";
    std::string said;
    ASSERT_NO_FATAL_FAILURE(interruptWhileWriting({"--ips", "25", "--max-size", "1M"}, out, ".gif", 0, said));
    EXPECT_EQ(namesIn(out), std::vector<std::string>{});
    EXPECT_NE(said.find("Interrupted: 0 files written, none left half-written\n"), std::string::npos) << said;
}
