// A decoder, a clip record and the video source over them, as the main window
// holds them, with the libraries of the build.
#pragma once

#include "app/core/ClipState.h"
#include "app/core/OpenVideo.h"
#include "app/core/VideoSource.h"
#include "tests/fixtures/CounterClip.h"

#include <gtest/gtest.h>

#include <vector>

class ClipTest : public testing::Test {
protected:
    ClipTest()
    {
        clip.appDir = std::string(FW_BIN_DIR) + "/";
        source.setFrameSink([this](const fw::FrameBitmap& frame) { shown.push_back(fw::fixtures::counterValue(frame)); });
    }

    fw::OpenResult open(const std::string& fixture) { return fw::openVideo(source, fw::fixtures::path(fixture)); }

    // Opens the fixture and expects the size players show it at in the
    // facts, "Original Size" and the proportion lock, and the aspect label.
    void openAndExpectShownSize(const std::string& fixture, int width, int height, const std::string& aspect)
    {
        const fw::OpenResult r = open(fixture);
        ASSERT_TRUE(r.opened()) << r.decoderError;
        EXPECT_EQ(clip.videoWidth, width);
        EXPECT_EQ(clip.videoHeight, height);
        EXPECT_EQ(clip.outputWidth, width);
        EXPECT_EQ(clip.outputHeight, height);
        EXPECT_DOUBLE_EQ(clip.lockedAspect, double(width) / height);
        EXPECT_EQ(r.labels.size, std::to_string(width) + " x " + std::to_string(height));
        EXPECT_EQ(r.labels.aspect, aspect);
    }

    fw::FfmpegDecoder decoder;
    fw::ClipState clip;
    fw::VideoSource source{decoder, clip};
    std::vector<int> shown;  // counter value of every frame drawn in the preview
};
