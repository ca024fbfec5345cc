// The converter run as a program, the way a user runs it.
#include "app/core/SizeFitting.h"
#include "tests/generation/GenerationSupport.h"
#include "tests/imaging/AnimationCheck.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

// Quoted because the result is pasted into a shell command line, and one fixture name holds a
// space.
std::string fixturePath(const std::string& name) { return quoted(fixture(name)); }

}  // namespace

TEST(ConvertCommand, WritesAGifThatFfmpegReads)
{
    // The second name has a space and non-ASCII letters, which must survive the shell, the output
    // name and the printed path.
    for (const std::string name : {"counter-25fps-10s", "vidéo ü"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const ConverterRun run = runConverter("convert " + fixturePath(name + ".mp4") + " --start 2 --end 6 --ips 2 --out-dir " +
                               quoted(dir.path().string()) + " --quiet");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string gif = dir.file(name + ".gif");
        // The path of the written file is printed even with --quiet.
        EXPECT_NE(run.output.find(gif), std::string::npos) << run.output;
        const std::string frames = runCommand("ffprobe -v error -count_frames -show_entries stream=nb_read_frames "
                                              "-of csv=p=0 " + quoted(gif));
        // Both ends of the range count: 4 seconds at 2 images a second are 8 steps and so 9
        // frames.
        EXPECT_EQ(std::stoi(frames), 9);
    }
}

// The animations beside the GIF, read back by other readers: the frames the
// GIF would hold, in its play order, with its delay, end pause and cycle, at
// the chosen size.
TEST(ConvertCommand, WritesTheAnimationsWithTheGifsFramesDelayAndCycle)
{
    // A negative `plays` skips the check of the play count, as for the two video formats.
    struct Case { const char* format; const char* file; int width, height; int plays; };
    struct Order { const char* options; std::vector<int> values; double lastDuration; };
    // At 25 frames a second, second 2 shows counter 50, and 5 images a second advance it by 5 up
    // to 75 at second 3. Reversed and bounced, the run goes from 75 down to 50 and back up to 70;
    // the closing 75 is left out because the next cycle starts with it, which makes 10 images
    // instead of 11.
    const Order orders[] = {{"", {50, 55, 60, 65, 70, 75}, 0.07},
                            {" --reverse --bounce --end-pause 1.5", {75, 70, 65, 60, 55, 50, 55, 60, 65, 70}, 1.5}};
    // The requested 97 x 73 is odd both ways. WebP and APNG keep it, while MP4 and WebM are
    // expected at the even size just below, 96 x 72. An APNG gets the extension .png.
    for (const Case& c : {Case{"webp", "counter-25fps-10s.webp", 97, 73, 5}, Case{"apng", "counter-25fps-10s.png", 97, 73, 5},
                          Case{"mp4", "counter-25fps-10s.mp4", 96, 72, -1}, Case{"webm", "counter-25fps-10s.webm", 96, 72, -1}}) {
        for (const Order& order : orders) {
            SCOPED_TRACE(std::string(c.format) + order.options);
            TempDir dir;
            const ConverterRun run = runConverter("convert " + fixturePath("counter-25fps-10s.mp4") +
                                                  " --start 2 --end 3 --ips 5 --width 97 --height 73 --delay 0.07 --cycle 5"
                                                  " --quiet --format " + c.format + order.options + " --out-dir " +
                                                  quoted(dir.path().string()));
            ASSERT_EQ(run.status, 0) << run.output;
            const std::string path = dir.file(c.file);
            // Comparing the whole listing also catches a GIF or a temporary file left beside the
            // animation.
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{c.file});
            // WebP goes through a reader of its own, the other three formats through ffprobe.
            const AnimationInfo info = std::string(c.format) == "webp" ? webpInfo(path) : ffprobeInfo(path);
            EXPECT_EQ(info.width, c.width);
            EXPECT_EQ(info.height, c.height);
            ASSERT_EQ(info.durations.size(), order.values.size());
            // The end pause replaces the delay of the last frame alone; without one that frame
            // keeps 0.07 s. A duration may be off by one time unit of the file, plus a little for
            // floating-point error.
            for (size_t n = 0; n < info.durations.size(); ++n)
                EXPECT_NEAR(info.durations[n], n + 1 == info.durations.size() ? order.lastDuration : 0.07,
                            info.timeUnit + 1e-9) << "frame " << n;
            if (c.plays >= 0) {
                EXPECT_EQ(info.plays, c.plays);
            }
            // Reads the counter out of the decoded pictures, so that the right number of frames in
            // the wrong order still fails.
            EXPECT_EQ(counterValues(path, c.width, c.height), order.values);
        }
    }
}

TEST(ConvertCommand, DryRunListsThePlanAndWritesNothing)
{
    TempDir dir;
    const ConverterRun run = runConverter("convert " + fixturePath("counter-25fps-10s.mp4") + " --end 3 --format png --dry-run --out-dir " +
                        quoted(dir.path().string()));
    ASSERT_EQ(run.status, 0) << run.output;
    // Images are numbered from 0 and the default rate is one a second, so image 3 is the one that
    // falls exactly on --end 3.
    EXPECT_NE(run.output.find("image 3 at 00:00:03:000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("counter-25fps-10s3.png"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The converter's side of fitting: the chosen settings are printed, the file
// is within the limit, and a limit nothing meets leaves no file and exits 1.
TEST(ConvertCommand, FitsTheGifUnderMaxSize)
{
    // `limit` is what is typed, `bytes` what it must mean, and `reachable` whether a GIF can be
    // made that small.
    struct Case { const char* limit; uint64_t bytes; bool reachable; };
    // K stands for 1000 bytes and a bare number is bytes, so 60K is 60000 and not 61440.
    for (const Case& c : {Case{"60K", 60000, true}, Case{"20000", 20000, true}, Case{"1K", 1000, false}}) {
        TempDir dir;
        const ConverterRun run = runConverter("convert " + fixturePath("testcard-20s.mp4") + " --end 4 --ips 10 --quiet --max-size " +
                               c.limit + " --out-dir " + quoted(dir.path().string()));
        const std::string gif = dir.file("testcard-20s.gif");
        if (c.reachable) {
            ASSERT_EQ(run.status, 0) << run.output;
            // sizeText builds the expected limit, so the check follows that function's wording
            // instead of repeating it.
            EXPECT_NE(run.output.find("Fitted under " + sizeText(c.bytes) + ": "), std::string::npos) << run.output;
            EXPECT_LE(fs::file_size(gif), c.bytes);
            // Fitting may change the number of frames, so it is enough that ffprobe gives some
            // count for the file.
            EXPECT_NE(runCommand("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 " +
                                 quoted(gif)),
                      "");
        } else {
            EXPECT_EQ(run.status, 1) << run.output;
            // The size that follows this text depends on the encoder and is left out of the
            // comparison.
            EXPECT_NE(run.output.find("Cannot fit under 1 KB: the smallest GIF reached is "), std::string::npos)
                << run.output;
            EXPECT_TRUE(fs::is_empty(dir.path()));
        }
    }
}

TEST(ConvertCommand, DryRunEstimatesTheGifSize)
{
    TempDir dir;
    // Shared by the estimates and the real conversion, so that they work on the same range, rate
    // and folder and can be compared.
    const std::string clip = fixturePath("testcard-20s.mp4") + " --end 4 --ips 10 --quiet --out-dir " +
                             quoted(dir.path().string());
    const ConverterRun estimate = runConverter("convert " + clip + " --dry-run");
    ASSERT_EQ(estimate.status, 0) << estimate.output;
    // Has to be checked here, since the real conversion further down writes into the same folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    const size_t at = estimate.output.find("Estimated size: ");
    ASSERT_NE(at, std::string::npos) << estimate.output;
    // Skips the 16 characters of the label; stod then reads the number and stops at the unit
    // behind it. The value is taken as KB of 1000 bytes, matching the division below.
    const double estimatedKB = std::stod(estimate.output.substr(at + 16));
    ASSERT_EQ(runConverter("convert " + clip).status, 0);
    const double realKB = double(fs::file_size(dir.file("testcard-20s.gif"))) / 1000;
    // The estimate may miss the real size by a quarter either way: for a GIF of 400 KB, anything
    // from 300 to 500 passes.
    EXPECT_NEAR(estimatedKB, realKB, realKB * 0.25) << estimate.output;
    // With a limit the label itself changes and names it, so the search for the plain label above
    // would not find this line.
    EXPECT_NE(runConverter("convert " + clip + " --dry-run --max-size 50K").output.find("Estimated size under 50 KB: "),
              std::string::npos);
}

TEST(ConvertCommand, KeepsExistingFilesWithNo)
{
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the 4 bytes are on disk before
    // the converter starts. A size of 4 afterwards shows that the file was not replaced.
    std::ofstream(dir.file("counter-25fps-10s.gif")) << "mine";
    const ConverterRun run = runConverter("convert " + fixturePath("counter-25fps-10s.mp4") + " --end 2 --no --quiet --out-dir " +
                        quoted(dir.path().string()));
    // Keeping a file is a choice and not a failure, so the exit status stays 0.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("kept"), std::string::npos) << run.output;
    EXPECT_EQ(fs::file_size(dir.file("counter-25fps-10s.gif")), 4u);
}

// Input that is not a terminal answers no question: a "y" piped in for some
// other program must not overwrite anything, and the files not in the way
// are still written.
TEST(ConvertCommand, KeepsExistingFilesWhenNoOneCanBeAsked)
{
    TempDir dir;
    // Blocks the second of the three images that --end 2 gives, numbered 0 to 2, so there is one
    // to write on either side of it.
    std::ofstream(dir.file("counter-25fps-10s1.bmp")) << "mine";
    // The last argument is shell text that runs ahead of the converter. Its exec redirects the
    // shell's own input to a pipe holding two yes answers, and the converter inherits that pipe.
    const ConverterRun run = runConverter("convert " + fixturePath("counter-25fps-10s.mp4") +
                                              " --end 2 --format bmp --quiet --out-dir " + quoted(dir.path().string()),
                                          "exec < <(printf 'yes\\nyes\\n');");
    const std::string& out = run.output;
    EXPECT_EQ(run.status, 0) << out;
    EXPECT_NE(out.find("kept"), std::string::npos) << out;
    EXPECT_EQ(fs::file_size(dir.file("counter-25fps-10s1.bmp")), 4u);
    // Images 0 and 2 show that the run went on both before and after the kept file.
    EXPECT_TRUE(fs::exists(dir.file("counter-25fps-10s0.bmp")));
    EXPECT_TRUE(fs::exists(dir.file("counter-25fps-10s2.bmp")));
}

TEST(ConvertCommand, FailuresExitNonZeroWithTheReason)
{
    TempDir dir;
    // A plain file used as if it were a folder: nothing can be created beneath it, whatever rights
    // the user has.
    const std::string blocker = dir.file("file");
    std::ofstream(blocker) << "x";
    struct Case { std::string arguments; int status; const char* says; };
    // Status 1 is for a conversion that fails, 2 for a command line that cannot be carried out as
    // typed. The messages are matched letter for letter, so a change to their wording has to be
    // made here too.
    for (const Case& c : std::vector<Case>{
             {"convert " + fixturePath("text.avi"), 1, "Can not be recognize the video format!"},
             {"convert " + fixturePath("empty.avi"), 1, "Can not be recognize the video format!"},
             {"convert " + fixturePath("counter-25fps-10s.mp4") + " --start 20", 1, "is empty"},
             {"convert " + fixturePath("counter-25fps-10s.mp4") + " --out-dir " + quoted(blocker + "/sub"), 1,
              "Error! current path is disabled!"},
             {"convert", 2, "no video given"},
             {"frobnicate", 2, "unknown command"},
         }) {
        const ConverterRun run = runConverter(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// A file cut short, its header still promising ten seconds: what it holds
// is written, and the converter says where it ended and how much that was.
TEST(ConvertCommand, AClipThatEndsEarlySaysHowMuchOfTheRangeItHeld)
{
    TempDir dir;
    // Without --end the range runs to the end the header promises: ten seconds at one image a
    // second make 11 images, the total named in the message.
    const ConverterRun run = runConverter("convert " + fixturePath("cut-short.mkv") +
                                          " --ips 1 --format bmp --yes --quiet --out-dir " + quoted(dir.path().string()));
    EXPECT_EQ(run.status, 0) << run.output;
    const size_t at = run.output.find("The video ends at ");
    ASSERT_NE(at, std::string::npos) << run.output;
    // A BMP run writes one file for each image, so the folder gives the count the message has to
    // state.
    const std::string written = std::to_string(namesIn(dir.path()).size());
    // Searching from `at` onwards ties the count to the sentence about where the video ends and
    // leaves out earlier output.
    EXPECT_NE(run.output.find(" s: " + written + " of 11 images written.", at), std::string::npos) << run.output;
    EXPECT_LT(namesIn(dir.path()).size(), 11u);
}

// A picture wider than the largest size --width accepts is written at that
// size, its proportion kept, with a note; a width asked for is kept.
TEST(ConvertCommand, PicturesAboveTheLargestSizeAreBroughtWithinItWithANote)
{
    struct Case { const char* options; int width, height; bool noted; };
    // Both heights follow from the 12000 x 90 picture: 90 * 10000 / 12000 = 75 and 90 * 400 /
    // 12000 = 3. The second case gives a width within the limit, so no note may appear.
    for (const Case& c : {Case{"", 10000, 75, true}, Case{"--width 400", 400, 3, false}}) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        const ConverterRun run = runConverter("convert " + fixturePath("wide-12000x90.mkv") + " --end 0.2 --format bmp " +
                                              c.options + " --yes --quiet --out-dir " + quoted(dir.path().string()));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("larger than the largest output size") != std::string::npos, c.noted) << run.output;
        const std::vector<std::string> names = namesIn(dir.path());
        // Stops here when nothing was written, because names[0] is read next.
        ASSERT_FALSE(names.empty());
        const BmpPicture picture(dir.file(names[0]));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }
}

// Under an address-space limit (ulimit -v) too small for its picture, the
// converter says so before decoding it, instead of running out of memory
// part-way. (The sanitizers reserve more address space than any such limit.)
TEST(ConvertCommand, APictureTooLargeForTheMemoryLimitIsRefusedWithAClearMessage)
{
#if defined(FW_ADDRESS_SANITIZER)
    GTEST_SKIP() << "an address-space limit stops the sanitizer build itself";
#endif
    TempDir dir;
    // ulimit -v counts in units of 1024 bytes, so 600000 is about 614 MB, below the 824 MB that
    // the message gives as needed. The limit is set in the shell ahead of the converter, which
    // inherits it.
    const ConverterRun run = runConverter("convert " + fixturePath("big-6000x6000.mkv") + " --format bmp --yes --quiet --out-dir " +
                                              quoted(dir.path().string()),
                                          "ulimit -v 600000;");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("The picture is 6000 x 6000 pixels: decoding it needs about 824 MB, more than the "),
              std::string::npos)
        << run.output;
    // The amount in front of this text depends on the run, so the message is checked in two pieces
    // around it.
    EXPECT_NE(run.output.find(" MB this run may use."), std::string::npos) << run.output;
    // The refusal comes ahead of any output, so not even an empty file may be left.
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A file-size limit (ulimit -f) makes the write fail with EFBIG instead of
// killing the converter: it says which file, exits 1 and leaves no partial file.
TEST(ConvertCommand, AFileSizeLimitFailsLoudlyAndLeavesNoPartialFile)
{
    // Each format must report the failed write in the same way, the stills as well as the
    // animations and videos.
    for (const char* format : {"gif", "png", "tiff", "bmp", "webp", "apng", "mp4", "webm"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        // The limit is set in a subshell so that it does not reach the echo behind it. There exec
        // puts the converter in the subshell's place, which makes $? the converter's own exit
        // status, and 2>&1 joins its errors to the output that is searched below.
        const std::string line = "(ulimit -f 20; exec " + std::string(FW_BIN_DIR) + "/framewright-cli convert " +
                                 fixturePath("testcard-20s.mp4") + " --end 4 --ips 5 --width 320 --format " + format +
                                 " --yes --quiet --out-dir " + quoted(dir.path().string()) + ") 2>&1; echo \"#$?\"";
        // Names bash because the unit of ulimit -f differs between shells: in bash it is 1024
        // bytes, so 20 stops a file at 20480 bytes.
        std::string out = runCommand("bash -c " + quoted(line));
        // The status follows the last '#'; an earlier one could belong to the converter's own
        // output.
        const size_t mark = out.rfind('#');
        ASSERT_NE(mark, std::string::npos) << out;
        EXPECT_EQ(std::stoi(out.substr(mark + 1)), 1) << out;
        EXPECT_NE(out.find(dir.path().string()), std::string::npos) << "names the file: " << out;
        EXPECT_NE(out.find("File too large"), std::string::npos) << out;
        EXPECT_EQ(out.find("path is disabled"), std::string::npos) << "the folder is not to blame: " << out;
        // The folder need not be empty, as stills finished before the limit was hit may stay; what
        // must be gone is any name with .part in it.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}

// The converter decodes only what it writes, once; its images must be the
// frames the grabbing window takes and the output window writes, whatever the rate.
TEST(ConvertCommand, WritesTheGrabsFramesAndTheOutputWindowsBytesAtEveryRate)
{
    struct Case { const char* clip; const char* start; const char* end; double ips; };
    // Ranges near the end of the clip (the grab reads to the end) and well inside it (the converter
    // decodes from the first frame it writes).
    for (const Case c : {Case{"counter-25fps-10s.mp4", "5.3", "7.1", 3}, Case{"counter-30000-1001fps.mp4", "0.5", "1.8", 10},
                         Case{"counter-60fps.mp4", "0.2", "0.9", 7}, Case{"counter-25fps-30s.mp4", "10.3", "12.1", 3},
                         Case{"counter-30000-1001fps-20s.mp4", "8.1", "9.5", 10},
                         Case{"counter-60fps-15s.mp4", "8.2", "8.9", 7}, Case{"counter-25fps-30s.mp4", "2.5", "4", 2.5}}) {
        // The clip is placed in the grab's folder as clip.mp4, and the converter is given that
        // same file further down, so both routes start from the same input.
        GrabbedClip g(c.clip, "clip.mp4", std::stod(c.start), std::stod(c.end), c.ips);
        ASSERT_TRUE(g.opened) << c.clip;
        std::vector<int> grabbed;
        // Records outside the range are passed over, as the output holds no image for them. The
        // counter is read from the thumbnail's pixels and tells which frame the grab really took.
        for (const FrameRecord& r : g.frames.records)
            if (r.inRange)
                grabbed.push_back(counterValue([&](int x, int y) { return r.thumbnail.colorAt(x, y); },
                                               r.thumbnail.width(), r.thumbnail.height()));
        // The shortest range sets this floor: 2.5 to 4 at 2.5 images a second is 3.75 steps, which
        // gives images 0 to 3.
        ASSERT_GE(grabbed.size(), 4u) << c.clip;

        ScriptedHost host;
        OutputChoices choices;
        choices.format = OutputFormat::Bmp;
        choices.toFolder = true;
        // A folder apart from the converter's "cli", because both routes use the same file names
        // and would otherwise write over each other.
        choices.folder = g.dir.file("window");
        const std::vector<std::string> fromWindow = g.generate(host, choices).written;

        const ConverterRun run = runConverter("convert " + quoted(g.dir.file("clip.mp4")) + " --start " + c.start + " --end " + c.end +
                               " --ips " + std::to_string(c.ips) + " --format bmp --quiet --out-dir " +
                               quoted(g.dir.file("cli")));
        ASSERT_EQ(run.status, 0) << run.output;
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(fromWindow.size(), grabbed.size()) << c.clip;
        for (size_t i = 0; i < fromWindow.size(); ++i) {
            const std::string name = fs::path(fromWindow[i]).filename();
            const std::string fromCli = g.dir.file("cli/" + name);
            ASSERT_TRUE(fs::exists(fromCli)) << name;
            // Equal bytes show that the two routes write the same file; the counter check after it
            // shows that this is also the frame that was grabbed, which two equally wrong files
            // would not pass.
            EXPECT_EQ(readFile(fromCli), readFile(fromWindow[i])) << c.clip << " " << name;
            EXPECT_EQ(bmpCounter(fromCli), grabbed[i]) << c.clip << " image " << i;
        }
        // The loop looks up the window's names one by one and would miss an extra file from the
        // converter, so the totals are compared too.
        EXPECT_EQ(std::distance(fs::directory_iterator(g.dir.file("cli")), fs::directory_iterator()),
                  std::ptrdiff_t(fromWindow.size()));
    }
}

namespace {

// What ffprobe makes of a file: its codec, or "" when it cannot read it.
std::string codecOf(const std::string& file)
{
    // Errors aside, ffprobe prints just the codec name and a line break. The loop trims that
    // break, and the cast is needed because isspace is undefined for negative char values.
    std::string codec = runCommand("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " + quoted(file));
    while (!codec.empty() && std::isspace(static_cast<unsigned char>(codec.back())))
        codec.pop_back();
    return codec;
}

// Lists regular files at any depth, relative to `folder`. The names are sorted because directory
// iteration has no fixed order and the tests compare whole lists; folders themselves are not
// listed, so an empty one goes unnoticed.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// -o names the file (the format following its extension), a pattern for
// stills, or a folder; nothing else is written.
TEST(ConvertCommand, OutputGoesWhereDashOSays)
{
    struct Case {
        std::string options;  // {} stands for the scratch folder
        std::vector<std::string> files;
        std::string codec;
    };
    // --end 2 at the default rate gives three stills, numbered from 0, while the 2 x 2 wall puts
    // its images into one file. "anim" has no extension and falls back to an animated GIF. "sub/"
    // is a folder through its trailing slash and does not exist beforehand. ffprobe calls the
    // codec of a JPEG file mjpeg.
    for (const Case& c : std::vector<Case>{
             {"-o {}/out.gif", {"out.gif"}, "gif"},
             {"--output {}/anim", {"anim"}, "gif"},
             {"-o {}/f%03d.png", {"f000.png", "f001.png", "f002.png"}, "png"},
             {"-o {}/still-%d.gif --format still-gif", {"still-0.gif", "still-1.gif", "still-2.gif"}, "gif"},
             {"-o {}/wall.jpg --tv-wall --rows 2 --cols 2", {"wall.jpg"}, "mjpeg"},
             {"-o {}/sub/ --format bmp", {"sub/counter-25fps-10s0.bmp", "sub/counter-25fps-10s1.bmp",
                                           "sub/counter-25fps-10s2.bmp"}, "bmp"},
         }) {
        TempDir dir;
        std::string options = c.options;
        // Fills in the first {} and no other, so each entry needs exactly one; without it replace
        // would throw. The path goes in unquoted and must therefore hold no space or other shell
        // character.
        options.replace(options.find("{}"), 2, dir.path().string());
        const ConverterRun run = runConverter("convert " + fixturePath("counter-25fps-10s.mp4") + " --end 2 --quiet " + options);
        ASSERT_EQ(run.status, 0) << options << "\n" << run.output;
        // The complete listing is compared, so a file written anywhere else in the folder fails
        // the case.
        EXPECT_EQ(filesIn(dir.path()), c.files) << options;
        for (const std::string& file : c.files) {
            EXPECT_EQ(codecOf(dir.file(file)), c.codec) << file;
            EXPECT_NE(run.output.find(dir.file(file)), std::string::npos) << run.output;
        }
    }
    // The animated GIF holds every image of the range.
    TempDir dir;
    ASSERT_EQ(runConverter("convert " + fixturePath("counter-25fps-10s.mp4") + " --end 2 --ips 2 --quiet -o " +
                  quoted(dir.file("out.gif"))).status, 0);
    // The table above looks at names and codecs alone. Here 2 seconds at 2 images a second are 4
    // steps and so 5 frames in one file.
    EXPECT_EQ(std::stoi(runCommand("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 " +
                                   quoted(dir.file("out.gif")))), 5);
}

// Several videos are converted in turn, each output beside its video (or in
// the folder -o names); one that cannot be read fails the call but not the others.
TEST(ConvertCommand, ConvertsSeveralVideosInTurn)
{
    TempDir dir;
    // Works on copies, because without -o the outputs are written beside the videos and would end
    // up among the fixtures.
    fs::copy_file(fixture("counter-25fps-10s.mp4"), dir.file("one.mp4"));
    fs::copy_file(fixture("counter-25fps-17s.mp4"), dir.file("two.mp4"));
    fs::copy_file(fixture("text.avi"), dir.file("broken.avi"));
    const std::string one = quoted(dir.file("one.mp4")), two = quoted(dir.file("two.mp4"));

    ConverterRun run = runConverter("convert " + one + " " + two + " --end 1 --quiet");
    ASSERT_EQ(run.status, 0) << run.output;
    // broken.avi is listed because it was copied in; this first call does not name it.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"broken.avi", "one.gif", "one.mp4", "two.gif", "two.mp4"}));
    EXPECT_EQ(codecOf(dir.file("one.gif")), "gif");
    EXPECT_EQ(codecOf(dir.file("two.gif")), "gif");

    // The unreadable video stands between the two good ones, so images of the second good one show
    // that the run went on past it. The slash is added before quoting and marks "out" as a folder.
    run = runConverter("convert " + one + " " + quoted(dir.file("broken.avi")) + " " + two +
              " --end 1 --quiet --format png -o " + quoted(dir.file("out") + "/"));
    // One failure is enough for status 1, even though the other two videos were converted.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("broken.avi: Can not be recognize the video format!"), std::string::npos) << run.output;
    // --end 1 at one image a second gives images 0 and 1 for each video, numbered afresh from 0.
    EXPECT_EQ(filesIn(dir.file("out")),
              (std::vector<std::string>{"one0.png", "one1.png", "two0.png", "two1.png"}));
}

TEST(ConvertCommand, TellsItsVersion)
{
    const ConverterRun run = runConverter("--version");
    EXPECT_EQ(run.status, 0);
    // Starting rfind at 0 lets it match at the very beginning alone, so a result of 0 means the
    // output starts with the name.
    EXPECT_EQ(run.output.rfind("framewright-cli ", 0), 0u) << run.output;
    // Any digit will do, so the test does not have to change with the version.
    EXPECT_NE(run.output.find_first_of("0123456789"), std::string::npos) << run.output;
}
