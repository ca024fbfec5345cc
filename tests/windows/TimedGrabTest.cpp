// The grabbing window's thumbnails are the frames shown at the times asked, on
// the same table of containers, rates and ranges as the core's grab and
// generation (tests/generation/TimedImagesTest.cpp).
#include "tests/windows/WithMainWindow.h"

#include "app/windows/OutputWindow.h"
#include "tests/generation/TimedClips.h"

#include <algorithm>

namespace {

// Closes the output window as soon as the grab has shown it.
class OutputWindowCloser : public QObject {
public:
    OutputWindowCloser() { fw::outputWindow->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, [] { fw::outputWindow->reject(); });
        return false;
    }
};

using TimedGrab = WithMainWindow;

}  // namespace

TEST_F(TimedGrab, TheGrabbingWindowTakesTheFramesShownAtTheTimesAsked)
{
    OutputWindowCloser closer;
    form->show();
    for (const fw::test::TimedClip& c : fw::test::timedClips()) {
        open(c.file);
        for (const fw::test::TimedRange& r : fw::test::timedRanges()) {
            const double startS = r.on(c).startS, endS = r.on(c).endS;
            if (startS >= endS)
                continue;
            SCOPED_TRACE(testing::Message() << c.file << ", " << startS << " s to " << endS << " s at "
                                            << r.imagesPerSecond << " per second");
            form->rateSpin->setValue(r.imagesPerSecond);
            form->clip.rangeStartUs = int64_t(startS * 1e6);
            form->clip.rangeEndUs = int64_t(endS * 1e6);
            EXPECT_EQ(messageShownBy([&] { click(form->runButton); }), QString());
            std::vector<int> shown;
            for (const fw::FrameRecord& record : form->frameList.records)
                if (record.inRange)
                    shown.push_back(fw::fixtures::counterValue(record.thumbnail, 1, 1, fw::kThumbnailPictureWidth,
                                                               fw::kStripHeight - 2));
            EXPECT_EQ(shown, fw::test::expectedFrames(c, {startS, endS, r.imagesPerSecond}));
        }
    }
}
