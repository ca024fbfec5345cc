#include "app/core/GifEstimateJob.h"

#include "app/core/Generation.h"
#include "platform/decoder/FfmpegDecoder.h"

namespace fw {
namespace {

// Nobody watches the job; between frames it looks whether it was stopped.
class StoppableHost : public QuietHost {
public:
    explicit StoppableHost(const std::atomic<bool>& stop) : stop_(stop) {}
    OutputGenerator* generator = nullptr;
    void processPendingMessages() override
    {
        if (stop_ && generator)
            generator->requestStop();
    }

private:
    const std::atomic<bool>& stop_;
};

// The in-range marks are all a run reads of the list; the thumbnails stay behind.
FrameList marksOnly(const FrameList& frames)
{
    FrameList marks = frames;
    for (FrameRecord& record : marks.records)
        record.thumbnail = FrameBitmap();
    return marks;
}

}  // namespace

GifEstimateJob::GifEstimateJob(const ClipState& clip, const FrameList& frames, const OutputChoices& choices, Done done)
    : thread_(&GifEstimateJob::run, this, clip, marksOnly(frames), choices, std::move(done))
{
}

GifEstimateJob::~GifEstimateJob()
{
    requestStop();
    thread_.join();
}

void GifEstimateJob::run(ClipState clip, FrameList frames, OutputChoices choices, const Done& done)
{
    FfmpegDecoder decoder;
    std::string estimate;
    if (!clip.sourcePath.empty() && decoder.OpenFile(clip.sourcePath)) {
        StoppableHost host(stop_);
        OutputGenerator generator(decoder, clip, frames, host);
        host.generator = &generator;
        estimate = generator.estimateGif(choices).estimate;
    }
    if (!stop_)
        done(estimate);
}

}  // namespace fw
