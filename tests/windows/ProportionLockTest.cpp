// The width and height with "Constrain Proportion" on, as a person types
// and steps them: the number being typed stays as typed, the other side
// follows once the edit is finished, and the size is the converter's for
// the same --width or --height.
#include "tests/windows/MainFormFixture.h"

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QRegularExpression>
#include <QStyleOptionSpinBox>

namespace {

class ProportionLock : public MainFormTest {
protected:
    // The size the converter's dry run gives for `option` ("--width 320").
    static QSize converterSize(const char* fixture, const std::string& option)
    {
        const std::string out = fw::test::runCommand(std::string(FW_BIN_DIR) + "/framewright-cli convert " +
                                                     fw::test::quoted(fw::fixtures::path(fixture)) + " " + option +
                                                     " --dry-run");
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(" at (\\d+) x (\\d+)")).match(QString::fromStdString(out));
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    }

    QSize shownSize() const { return {form->widthSpin->value(), form->heightSpin->value()}; }
    QSize clipSize() const { return {form->clip.outputWidth, form->clip.outputHeight}; }

    static void clickUpArrow(QSpinBox* spin)
    {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
        QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    }
};

// 16:9, 4:3, an odd proportion (426 x 240) and four-digit sizes.
TEST_F(ProportionLock, ATypedSideStaysAndTheOtherFollowsWhenTheEditIsFinished)
{
    const struct {
        const char* fixture;
        bool width;  // the side typed
        const char* typed;
        QSize size;
    } cases[] = {
        {"sample.mp4", true, "320", {320, 180}},
        {"sample.mp4", false, "100", {178, 100}},
        {"size-426x240.mp4", true, "100", {100, 56}},
        {"size-426x240.mp4", false, "120", {213, 120}},
        {"size-640x480.mp4", true, "240", {240, 180}},
        {"size-640x480.mp4", true, "100", {100, 75}},
        {"size-640x480.mp4", false, "100", {133, 100}},
        {"size-1920x1080.mp4", true, "1280", {1280, 720}},
        {"size-1920x1080.mp4", false, "1000", {1778, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.width ? " width " : " height ") + c.typed);
        openClip(c.fixture);
        const QSize original = shownSize();
        QSpinBox* typedSpin = c.width ? form->widthSpin : form->heightSpin;
        typedSpin->setFocus();
        typedSpin->selectAll();
        // Key by key, nothing is corrected: the field shows what was typed so far.
        QString sofar;
        for (const char* key = c.typed; *key; ++key) {
            QTest::keyClick(typedSpin, *key);
            sofar += QLatin1Char(*key);
            EXPECT_EQ(typedSpin->cleanText(), sofar);
            EXPECT_EQ(shownSize(), original);
        }
        QTest::keyClick(typedSpin, Qt::Key_Return);
        EXPECT_EQ(shownSize(), c.size);
        EXPECT_EQ(clipSize(), c.size);
        EXPECT_EQ(converterSize(c.fixture, std::string(c.width ? "--width " : "--height ") + c.typed), c.size);
    }
}

// Each step of an arrow (key or button) moves the side stepped by one and the other follows from the new value.
TEST_F(ProportionLock, EachArrowStepFollowsFromTheNewValue)
{
    const struct {
        const char* fixture;
        int width;
        bool byMouse;
        int key;
        QSize size;
    } cases[] = {
        {"sample.mp4", 320, true, Qt::Key_Up, {321, 181}},
        {"sample.mp4", 320, false, Qt::Key_Up, {321, 181}},
        {"sample.mp4", 320, false, Qt::Key_Down, {319, 179}},
        {"size-426x240.mp4", 100, false, Qt::Key_Up, {101, 57}},
        {"size-640x480.mp4", 100, true, Qt::Key_Up, {101, 76}},
        {"size-640x480.mp4", 240, false, Qt::Key_Down, {239, 179}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.width) + (c.byMouse ? " mouse" : " key"));
        openClip(c.fixture);
        type(form->widthSpin, std::to_string(c.width).c_str());
        if (c.byMouse)
            clickUpArrow(form->widthSpin);
        else
            QTest::keyClick(form->widthSpin, Qt::Key(c.key));
        EXPECT_EQ(shownSize(), c.size);
        EXPECT_EQ(clipSize(), c.size);
        EXPECT_EQ(converterSize(c.fixture, "--width " + std::to_string(c.size.width())), c.size);
    }
}

// A number typed and not yet finished is taken when Capture is pressed.
TEST_F(ProportionLock, CaptureTakesTheNumberStillBeingTyped)
{
    fw::test::TempDir dir;
    openClip("sample.mp4");
    form->widthSpin->setFocus();
    form->widthSpin->selectAll();
    QTest::keyClicks(form->widthSpin, QStringLiteral("320"));
    const QString file = QString::fromStdString(dir.file("typed.png"));
    fw::test::whenFileDialog(file);
    press(form->captureButton);
    EXPECT_EQ(QImage(file).size(), QSize(320, 180));
    EXPECT_EQ(clipSize(), QSize(320, 180));
}

} // namespace
