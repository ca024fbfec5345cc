// Under a file-size limit (ulimit -f) the program's generation fails with a
// message naming the file and leaves no partial file: the program ignores
// SIGXFSZ at start-up, as this test does, so the write fails with EFBIG.
#include "GenerationSupport.h"

#include "platform/process/FileSizeSignal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

using namespace fw;
using namespace fw::test;
namespace fs = std::filesystem;

namespace {

// The process's file-size limit lowered for the test's length.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

}  // namespace

TEST(FileSizeLimit, GenerationFailsLoudlyAndLeavesNoPartialFile)
{
    process::ignoreFileSizeSignal();
    for (const OutputFormat format : {OutputFormat::AnimatedGif, OutputFormat::Png, OutputFormat::Bmp}) {
        SCOPED_TRACE(int(format));
        GrabbedClip g("testcard-20s.mp4", "clip.mp4", 0, 4, 5);
        ASSERT_TRUE(g.opened);
        g.clip.outputWidth = 320;
        g.clip.outputHeight = 240;
        ScriptedHost host;
        OutputChoices choices;
        choices.format = format;
        GenerationSummary summary;
        {
            const FileSizeLimit limit(20000);
            summary = g.generate(host, choices);
        }
        EXPECT_TRUE(summary.written.empty());
        // The first failed write ends a series of stills.
        ASSERT_EQ(summary.failures.size(), 1u);
        EXPECT_NE(summary.failures.front().find(g.dir.path().string()), std::string::npos) << summary.failures.front();
        EXPECT_NE(summary.failures.front().find("File too large"), std::string::npos) << summary.failures.front();
        for (const auto& entry : fs::directory_iterator(g.dir.path()))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}
