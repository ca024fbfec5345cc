// The output window after a grab of the sample clip, with the animated GIF,
// JPEG and icon options showing.
#include "tests/screenshots/Shots.h"

#include "app/core/FrameGrabber.h"
#include "app/windows/MainForm.h"
#include "app/windows/RunForm.h"
#include "app/windows/Startup.h"

namespace fw::shots {
namespace {

QImage outputWindow(int format)
{
    if (!Form1)
        createWindows();
    if (Form1->frameList.count() == 0) {
        Form1->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
        Form1->clip.rangeStartUs = 1000000;
        Form1->clip.rangeEndUs = 3000000;
        Form1->clip.imagesPerSecond = 4;
        grabFrames(Form1->video, Form1->frameList, kStripHeight);
        RUN_FORM->prepareAfterGrab();
        RUN_FORM->Timer2Timer();
    }
    RUN_FORM->show();
    RUN_FORM->ComboBox1->setCurrentIndex(format);
    QImage image = render(RUN_FORM);
    RUN_FORM->hide();
    return image;
}

const bool added = [] {
    add(QStringLiteral("output-window-gif"), [] { return outputWindow(0); });
    add(QStringLiteral("output-window-jpeg"), [] { return outputWindow(2); });
    add(QStringLiteral("output-window-icon"), [] { return outputWindow(8); });
    return true;
}();

}  // namespace
}  // namespace fw::shots
