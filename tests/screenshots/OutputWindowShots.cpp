// The output window after a grab of the sample clip, with the animated GIF,
// JPEG, animated WebP and icon options showing.
#include "tests/screenshots/Shots.h"

#include "app/core/FrameGrabber.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"
#include "app/windows/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace fw::shots {
namespace {

// The first call opens the sample and grabs its frames; later calls find the frame list filled and
// only switch the format, so shots share one grab and do not depend on which runs first.
QImage outputWindowShot(int format)
{
    ensureWindows();
    if (mainWindow->frameList.count() == 0) {
        mainWindow->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
        // Times are in microseconds: from 1 s to 3 s at 4 images per second, about eight frames.
        mainWindow->clip.rangeStartUs = 1000000;
        mainWindow->clip.rangeEndUs = 3000000;
        mainWindow->clip.imagesPerSecond = 4;
        grabFrames(mainWindow->video, mainWindow->frameList, kStripHeight);
        outputWindow->prepareAfterGrab();
        outputWindow->onPreviewTick();
    }
    outputWindow->show();
    outputWindow->formatCombo->setCurrentIndex(format);
    QImage image = render(outputWindow);
    outputWindow->hide();
    return image;
}

// Initialising this constant is what registers the shots; its value is not used.
const bool added = [] {
    add(QStringLiteral("output-window-gif"), [] { return outputWindowShot(0); });
    add(QStringLiteral("output-window-jpeg"), [] { return outputWindowShot(2); });
    add(QStringLiteral("output-window-icon"), [] { return outputWindowShot(8); });
    // The enum value serves as the list index here, so the format list must keep WebP at that
    // position.
    add(QStringLiteral("output-window-webp"), [] { return outputWindowShot(int(OutputFormat::WebP)); });
    // A size limit with its estimate, once the estimate is in.
    add(QStringLiteral("output-window-gif-fit"), [] {
        ensureWindows();
        // Called for its effects, the grab and the choice of format; the image is dropped. It
        // hides the window, hence the show() after it.
        outputWindowShot(0);
        outputWindow->show();
        outputWindow->fitUnderCombo->setCurrentText(QStringLiteral("60 KB"));
        outputWindow->lossySpin->setValue(20);
        QElapsedTimer waited;
        waited.start();
        // Pending events are handled in turns of up to 50 ms. After 60 s the wait ends and the
        // window is rendered with whatever the label then says.
        while (!outputWindow->gifSizeLabel->text().startsWith(QStringLiteral("Estimated size under")) &&
               waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QImage image = render(outputWindow);
        outputWindow->hide();
        return image;
    });
    // The longest items of the cycle and colour lists.
    add(QStringLiteral("output-window-long-items"), [] {
        ensureWindows();
        outputWindow->cycleCombo->setCurrentIndex(0);
        outputWindow->colourReductionCombo->setCurrentIndex(outputWindow->colourReductionCombo->count() - 1);
        return outputWindowShot(0);
    });
    return true;
}();

}  // namespace
}  // namespace fw::shots
