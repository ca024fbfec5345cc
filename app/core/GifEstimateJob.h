// The animated GIF's size estimated away from the window: on a thread of its
// own, with a decoder of its own on the clip's file, so the window keeps
// answering and its decoder stays free for the strip and the preview.
#pragma once

#include "app/core/ClipState.h"
#include "app/core/FrameList.h"
#include "app/core/OutputChoices.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace fw {

class GifEstimateJob {
public:
    // Called on the job's thread with the estimate ("Estimated size: ...",
    // empty when no frame could be read); never when the job was stopped.
    using Done = std::function<void(const std::string& estimate)>;

    // Starts at once on copies of the clip, the frame list's marks and the choices.
    GifEstimateJob(const ClipState& clip, const FrameList& frames, const OutputChoices& choices, Done done);
    // Stops the job and waits for its thread.
    ~GifEstimateJob();
    GifEstimateJob(const GifEstimateJob&) = delete;
    GifEstimateJob& operator=(const GifEstimateJob&) = delete;

    // The job ends at its next frame, without calling done.
    void requestStop() { stop_ = true; }

private:
    void run(ClipState clip, FrameList frames, OutputChoices choices, const Done& done);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace fw
