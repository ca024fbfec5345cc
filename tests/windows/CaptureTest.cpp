// Capture in the main window: the save dialog, the size and effect of the
// saved frame, the overwrite question with its answers, and a write that fails.
#include "tests/windows/MainFormFixture.h"

#include "tests/support/FfmpegConversion.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

class Capture : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        openClip("size-640x480.mp4");
        ASSERT_TRUE(form->clip.loaded());
    }

    // Presses Capture and saves under `name` through the save dialog; the
    // dialog's filters and preselection are kept for a look.
    void captureAs(const QString& name)
    {
        fw::test::whenFileDialog(name, [this](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
        });
        press(form->captureButton);
    }

    // Answers the question box once it is the modal window with its buttons laid out (the
    // save dialog may still be closing first), again on each tick until it has taken the
    // answer. Activation is not waited for: under load it may stay with another window.
    static void whenAsked(std::function<void()> answer)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(timer, &QTimer::timeout, [timer, answer, answered] {
            if (QApplication::activeModalWidget() == fw::messageBox && fw::messageBox->okButton->isVisible()) {
                *answered = true;
                answer();
            } else if (*answered) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }

    QString file(const char* name) const { return QString::fromStdString(dir.file(name)); }

    // PSNR in dB of a saved capture (RGB888) against the first frame of a fixture
    // as the ffmpeg command decodes it, through `filters` (" -vf ...") when given; 0 when the sizes differ.
    static double psnrAgainstFfmpeg(const QImage& saved, const char* fixture, const std::string& filters = "")
    {
        const std::string reference = fw::test::runCommand(
            "ffmpeg -nostdin -loglevel error -i " + fw::test::quoted(fw::fixtures::path(fixture)) +
            fw::test::kAsOurDecoderConverts + " -frames:v 1" +
            filters + " -f rawvideo -pix_fmt rgb24 -");
        const int rowBytes = saved.width() * 3;
        if (reference.size() != size_t(rowBytes) * size_t(saved.height()))
            return 0;
        double squared = 0;
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < rowBytes; ++x) {
                const double d = double(saved.constScanLine(y)[x]) - double(uint8_t(reference[size_t(y * rowBytes + x)]));
                squared += d * d;
            }
        return 10 * std::log10(255.0 * 255.0 * double(reference.size()) / std::max(squared, 1.0));
    }

    // The frame number a saved capture of a counter clip shows; -1 when none.
    static int counterIn(const QString& name)
    {
        const QImage saved = QImage(name).convertToFormat(QImage::Format_RGB32);
        if (saved.isNull())
            return -1;
        fw::FrameBitmap picture(saved.width(), saved.height(), 32);
        for (int y = 0; y < saved.height(); ++y)
            std::memcpy(picture.scanLine(y), saved.constScanLine(y), size_t(saved.width()) * 4);
        return fw::fixtures::counterValue(picture);
    }

    fw::test::TempDir dir;
    QStringList filters;
    QString selected;
};

TEST_F(Capture, SavesTheFrameAtTheOutputSizeInTheFormatOfItsName)
{
    captureAs(file("frame.png"));
    EXPECT_EQ(filters.size(), 15);
    EXPECT_EQ(selected, "TIFF Bitmap (TIF)");
    EXPECT_TRUE(filters.last().startsWith("Multipage PCX (DCX) (*.dcx")) << filters.last().toStdString();
    EXPECT_EQ(QImage(file("frame.png")).size(), QSize(640, 480));

    // Proportions off and 200 x 200: stretched to that size.
    form->constrainCheck->click();
    form->widthSpin->setValue(200);
    form->heightSpin->setValue(200);
    captureAs(file("square.ppm"));
    EXPECT_EQ(QImage(file("square.ppm")).size(), QSize(200, 200));

    // No extension typed: the chosen format's is added.
    captureAs(file("plain"));
    EXPECT_TRUE(QFile::exists(file("plain.tif")));

    // The frame shown, not another, under a name that is not ASCII: a counter
    // clip stepped on from its first frame reads back the frame it shows.
    openClip("counter-25fps-10s.mp4");
    ASSERT_TRUE(form->clip.loaded());
    for (int i = 0; i < 7; ++i)
        press(form->nextButton);
    ASSERT_EQ(shownCounter(), 7);
    captureAs(file("vidéo ü.png"));
    EXPECT_EQ(counterIn(file("vidéo ü.png")), 7);
}

TEST_F(Capture, AClipOfNonSquareSamplesIsSavedAsShown)
{
    // 180 x 120 stored at 32:27: shown, and saved, 214 x 120 like FFmpeg's scale of its first frame.
    openClip("sar-dvd.mp4");
    ASSERT_TRUE(form->clip.loaded());
    captureAs(file("wide.png"));
    const QImage saved = QImage(file("wide.png")).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(saved.size(), QSize(214, 120));
    EXPECT_GE(psnrAgainstFfmpeg(saved, "sar-dvd.mp4", " -vf scale=214:120:flags=lanczos"), 38.0);
}

TEST_F(Capture, AppliesTheChosenEffect)
{
    // Without an effect: the clip's first frame as FFmpeg decodes it.
    captureAs(file("colour.bmp"));
    const QImage colour = QImage(file("colour.bmp")).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(colour.size(), QSize(640, 480));
    EXPECT_GE(psnrAgainstFfmpeg(colour, "size-640x480.mp4"), 30.0);

    // GrayScale: each pixel the weighted brightness of the same pixel in colour.
    form->showEffect(2);
    captureAs(file("grey.bmp"));
    const QImage grey = QImage(file("grey.bmp")).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(grey.size(), colour.size());
    EXPECT_TRUE(grey.allGray());
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uchar* c = colour.constScanLine(y) + 3 * x;
            const int expected = (21 * c[0] + 71 * c[1] + 8 * c[2]) / 100;
            wrong += grey.constScanLine(y)[3 * x] != expected;
        }
    EXPECT_EQ(wrong, 0) << "pixels not the brightness of the colour frame";

    form->showEffect(0);
    captureAs(file("colour-again.bmp"));
    EXPECT_EQ(QImage(file("colour-again.bmp")), QImage(file("colour.bmp")));
}

TEST_F(Capture, OnlyOkWritesOverAnExistingFile)
{
    const QString name = file("frame-with-a-rather-long-name-for-the-question.png");
    ASSERT_EQ(QFileInfo(name).fileName().size(), 50);
    const struct { const char* answer; bool overwritten; } cases[] = {
        {"cancel", false}, {"cross", false}, {"ok", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QString text, hint;
        whenAsked([&] {
            text = fw::sure_text;
            hint = fw::messageBox->textLabel->toolTip();
            if (QLatin1String(c.answer) == QLatin1String("ok"))
                press(fw::messageBox->okButton);
            else if (QLatin1String(c.answer) == QLatin1String("cancel"))
                press(fw::messageBox->cancelButton);
            else
                press(fw::messageBox->closeButton);
        });
        fw::test::whenFileDialog(name);
        press(form->captureButton);
        EXPECT_EQ(text, "frame-with-a-rather-long-name-for-the-qu...\ralready exist,overwrite currently file?");
        EXPECT_EQ(hint, QFileInfo(name).fileName());
        EXPECT_TRUE(fw::messageBox->textLabel->toolTip().isEmpty());
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll() != "old", c.overwritten);
    }
}

TEST_F(Capture, AWriteThatFailsSaysSoAndLeavesNoFile)
{
    // A folder that is a file: no one can write there, root included.
    QFile(file("not-a-folder")).open(QIODevice::WriteOnly);
    const QString name = file("not-a-folder") + "/frame.png";
    QString said;
    fw::test::whenFileDialog(name, {}, [&] {
        whenModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            said = message->text();
            message->accept();
        });
    });
    press(form->captureButton);
    EXPECT_TRUE(said.contains(name)) << said.toStdString();
    EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{"not-a-folder"});
}

TEST(CaptureWithoutAFrame, ReportsTheDecoder)
{
    fw::createWindows();
    fw::mainWindow->show();
    QString said;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        said = box->text();
        box->accept();
    });
    fw::mainWindow->onCaptureClicked();
    EXPECT_TRUE(said.startsWith("***ReadFrame failed: ")) << said.toStdString();
    fw::destroyWindows();
}

} // namespace
