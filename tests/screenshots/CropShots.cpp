// The crop rectangle on the main window's preview: being edited (a 4:3
// rectangle over the whole picture) and done (the preview shows the cut).
#include "tests/screenshots/Shots.h"

#include "app/windows/CropEditor.h"
#include "app/windows/MainWindow.h"

#include <QComboBox>

namespace fw::shots {
namespace {

CropEditor& cropOnSample()
{
    ensureWindows();
    if (!mainWindow->clip.loaded())
        mainWindow->openClip(QStringLiteral(FW_SOURCE_DIR "/samples/sample.mp4"));
    mainWindow->show();
    CropEditor& editor = *mainWindow->cropEditor;
    editor.cropButton->setChecked(true);
    editor.aspectCombo->setCurrentIndex(3);  // 4:3
    // The size first: each field is checked as it is set.
    editor.widthSpin->setValue(240);
    editor.heightSpin->setValue(180);
    editor.xSpin->setValue(40);
    editor.ySpin->setValue(30);
    return editor;
}

const bool added = [] {
    add(QStringLiteral("main-window-crop"), [] {
        cropOnSample();
        return render(mainWindow);
    });
    add(QStringLiteral("main-window-cropped"), [] {
        cropOnSample().cropButton->setChecked(false);
        QImage image = render(mainWindow);
        return image;
    });
    return true;
}();

}  // namespace
}  // namespace fw::shots
