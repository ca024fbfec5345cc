// The crop drawn on the main window's preview: dragged and moved with the
// mouse, then Run and Generate, gives the file the converter writes with
// --crop of the same rectangle; the strip shows the cropped picture.
#include "tests/windows/MainFormFixture.h"

#include "app/windows/CropEditor.h"
#include "tests/support/ConverterRun.h"

#include <QToolButton>

#include <fstream>
#include <iterator>

using namespace fw;

namespace {

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drags with the left button from `from` by `by`, in steps as a hand does.
void drag(QWidget* widget, QPoint from, QPoint by)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, from + by * step / 4);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
}

// Runs the grab, then generates in the output window into `folder` once it is up.
void runAndGenerate(MainWindow* form, const std::string& folder)
{
    QTimer generate;
    generate.setInterval(10);
    QObject::connect(&generate, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != outputWindow)
            return;
        generate.stop();
        outputWindow->toFolderRadio->click();
        outputWindow->folderEdit->setText(QString::fromStdString(folder));
        test::BoxAnswerer finish(&MessageBox::cancelButton);
        QTest::mouseClick(outputWindow->generateButton, Qt::LeftButton, {}, QPoint(5, 5));
        outputWindow->reject();
    });
    generate.start();
    QTest::mouseClick(form->runButton, Qt::LeftButton, {}, QPoint(5, 5));
}

}  // namespace

TEST_F(MainFormTest, TheCropDraggedOnThePreviewWritesTheConvertersCropFile)
{
    openClip("turned-90.mp4");  // 64 x 96 as shown
    CropEditor* editor = form->cropEditor;
    QTest::mouseClick(editor->cropButton, Qt::LeftButton);
    ASSERT_TRUE(editor->isVisible());

    // The bottom right corner in, then the whole rectangle right and down.
    drag(editor, editor->shownRect().bottomRight(), {-90, -120});
    const CropRect resized = editor->crop();
    EXPECT_EQ(resized.x, 0);
    EXPECT_EQ(resized.y, 0);
    EXPECT_LT(resized.width, 64);
    EXPECT_LT(resized.height, 96);
    drag(editor, editor->shownRect().center(), {30, 45});
    const CropRect crop = editor->crop();
    EXPECT_EQ(crop.width, resized.width);
    EXPECT_EQ(crop.height, resized.height);
    EXPECT_GT(crop.x, 0);
    EXPECT_GT(crop.y, 0);
    // The fields follow, and the output size is the crop's.
    EXPECT_EQ(editor->xSpin->value(), crop.x);
    EXPECT_EQ(editor->heightSpin->value(), crop.height);
    EXPECT_EQ(form->widthSpin->value(), crop.width);
    EXPECT_EQ(form->heightSpin->value(), crop.height);
    QTest::mouseClick(editor->cropButton, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());

    runAndGenerate(form, settingsDir.file("window"));
    const std::string window = settingsDir.file("window/turned-90.gif");
    ASSERT_TRUE(std::filesystem::exists(window));

    const std::string cropText = std::to_string(crop.width) + "x" + std::to_string(crop.height) + "+" +
                                 std::to_string(crop.x) + "+" + std::to_string(crop.y);
    const test::ConverterRun run =
        test::runConverter("convert " + test::quoted(fixtures::path("turned-90.mp4")) + " --crop " + cropText +
                           " --quiet --yes -o " + test::quoted(settingsDir.file("converter.gif")));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(bytesOf(window) == bytesOf(settingsDir.file("converter.gif"))) << cropText;
}

// Typed fields are checked: a rectangle outside the picture is refused with
// a message, and the fields go back to the last good rectangle.
TEST_F(MainFormTest, ACropOutsideThePictureIsRefusedAndTheFieldsKeepTheirValues)
{
    openClip("turned-0.mp4");  // 96 x 64
    CropEditor* editor = form->cropEditor;
    QTest::mouseClick(editor->cropButton, Qt::LeftButton);
    type(editor->widthSpin, "40");
    EXPECT_EQ(editor->crop(), (CropRect{0, 0, 40, 64}));
    const QString message = messageShownBy([&] { type(editor->xSpin, "70"); });
    EXPECT_EQ(message, QStringLiteral("The crop 40x64+70+0 lies outside the picture (96 x 64)."));
    EXPECT_EQ(editor->xSpin->value(), 0);
    EXPECT_EQ(editor->crop(), (CropRect{0, 0, 40, 64}));
    // An aspect choice makes the largest centred rectangle of it.
    editor->aspectCombo->setCurrentIndex(2);
    emit editor->aspectCombo->activated(2);
    EXPECT_EQ(editor->crop(), (CropRect{16, 0, 64, 64}));
}
