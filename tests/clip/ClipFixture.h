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

    fw::TFFDecoder decoder;
    fw::ClipState clip;
    fw::VideoSource source{decoder, clip};
    std::vector<int> shown;  // counter value of every frame drawn in the preview
};
