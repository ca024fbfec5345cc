/*
 * Drives the program's modal message box with simulated mouse and key events and checks its
 * buttons, faces, text, position and the three result flags. Each question goes through ask(),
 * which queues the answer first and then blocks in showSure until the box closes. An answer that
 * leaves the box open is noted in stillOpen, and ask() then closes it with the cross. The box and
 * the flags are globals, so a test that asks twice also checks what the first question leaves
 * behind.
 */
#include "ui/MessageBox.h"

#include "ui/Skin.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using fw::MessageBox;
using fw::ui::SkinImage;

// Each test gets a new box and a new caller. stillOpen starts false and is not reset between
// questions, so after several it tells whether at least one had to be closed by ask().
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::messageBox = new MessageBox;
        caller.setGeometry(100, 100, 600, 400);
        caller.show();
    }
    void TearDown() override
    {
        // showSure works on this global box, so the pointer is cleared along with the object it
        // named.
        delete fw::messageBox;
        fw::messageBox = nullptr;
    }

    // Shows the box modally the way callers do; `answer` runs once it is up.
    void ask(int mode, const QString& text, std::function<void()> answer)
    {
        // Must be queued before showSure, which does not return while the box is up; the timer
        // fires inside the box's event loop. With the box as context, the call is dropped if the
        // box is deleted first.
        QTimer::singleShot(0, fw::messageBox, [this, answer] {
            EXPECT_TRUE(fw::messageBox->isVisible());
            // The box sets itself up when it becomes the active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(fw::messageBox));
            answer();
            // Whatever the answer did, never leave the test hanging.
            if (fw::messageBox->isVisible()) {
                // Tests that expect no answer check for true here, the others for false.
                stillOpen = true;
                QTest::mouseClick(fw::messageBox->closeButton, Qt::LeftButton, {}, QPoint(10, 10));
            }
        });
        fw::showSure(&caller, mode, text);
    }

    // Press and release are sent separately so that the release can land elsewhere, even outside
    // the button.
    static void click(SkinImage* button, Qt::MouseButton which = Qt::LeftButton, QPoint release = {10, 10})
    {
        QTest::mousePress(button, which, {}, QPoint(10, 10));
        QTest::mouseRelease(button, which, {}, release);
    }

    // Tests preset 1 so that a 0 found later must have been written during the question.
    static void setFlags(int value) { fw::sure_result = fw::sure_yesall = fw::sure_cancel = value; }

    QWidget caller;
    bool stillOpen = false;
};

TEST_F(MessageBoxTest, EachModeShowsItsButtonsInOneRow)
{
    MessageBox& box = *fw::messageBox;
    // Each pair is a button and its left edge. In mode 2 the edges 32, 107, 182 and 257 are 75
    // apart, the width of a button, so the four touch.
    struct Case { int mode; std::vector<std::pair<SkinImage*, int>> shown; };
    const Case cases[] = {
        {0, {{box.okButton, 96}, {box.cancelButton, 192}}},
        {1, {{box.okButton, 142}}},
        {2, {{box.okButton, 32}, {box.yesAllButton, 107}, {box.noButton, 182}, {box.cancelButton, 257}}},
    };
    for (const Case& c : cases) {
        ask(c.mode, QStringLiteral("x"), [&] {
            // Counting all four buttons also catches one that shows without being listed for the
            // mode.
            int visible = 0;
            for (SkinImage* b : {box.okButton, box.yesAllButton, box.noButton, box.cancelButton})
                visible += b->isVisible();
            EXPECT_EQ(visible, int(c.shown.size())) << "mode " << c.mode;
            for (auto [button, left] : c.shown) {
                EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
                EXPECT_EQ(button->geometry(), QRect(left, 148, 75, 29)) << button->objectName().toStdString();
            }
        });
    }
}

TEST_F(MessageBoxTest, EveryAnswerSetsItsFlags)
{
    MessageBox& box = *fw::messageBox;
    struct Case { const char* name; SkinImage* button; int result, yesall, cancel; };
    const Case cases[] = {
        {"Ok", box.okButton, 1, 0, 0},
        {"Yes all", box.yesAllButton, 1, 1, 0},
        {"No", box.noButton, 0, 0, 0},
        {"Cancel", box.cancelButton, 0, 0, 1},
    };
    for (const Case& c : cases) {
        setFlags(1);
        // Mode 2 is the one that shows all four buttons, so each answer can be pressed.
        ask(2, QStringLiteral("overwrite?"), [&] { click(c.button); });
        EXPECT_FALSE(stillOpen) << c.name;
        EXPECT_EQ(fw::sure_result, c.result) << c.name;
        EXPECT_EQ(fw::sure_yesall, c.yesall) << c.name;
        EXPECT_EQ(fw::sure_cancel, c.cancel) << c.name;
    }
}

TEST_F(MessageBoxTest, ClosingWithTheCrossAnswersNothingEvenAfterYesAll)
{
    // Leaves sure_yesall at 1, so the second question shows that the earlier answer is not carried
    // over when the cross is used.
    ask(2, QStringLiteral("first"), [&] { click(fw::messageBox->yesAllButton); });
    ASSERT_EQ(fw::sure_yesall, 1);
    ask(2, QStringLiteral("second"), [&] {
        QTest::mouseClick(fw::messageBox->closeButton, Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(fw::sure_result, 0);
    EXPECT_EQ(fw::sure_yesall, 0);
    EXPECT_EQ(fw::sure_cancel, 0);
}

TEST_F(MessageBoxTest, ActivationClearsTheFlags)
{
    setFlags(1);
    // The checks run while the box is open and before a button is pressed, so only its activation
    // can have cleared the flags.
    ask(1, QStringLiteral("notice"), [&] {
        EXPECT_EQ(fw::sure_result, 0);
        EXPECT_EQ(fw::sure_yesall, 0);
        EXPECT_EQ(fw::sure_cancel, 0);
    });
}

TEST_F(MessageBoxTest, RightButtonAnswersNothing)
{
    // The OK button's face at rest. QImage comparison takes the pixel format into account, hence
    // the conversion.
    const QImage normal = fw::ui::skin::faceSheet().copy(0, 58, 75, 29).convertToFormat(QImage::Format_RGB32);
    ask(0, QStringLiteral("question"), [&] {
        click(fw::messageBox->okButton, Qt::RightButton);
        EXPECT_TRUE(fw::messageBox->isVisible());
        EXPECT_EQ(fw::messageBox->okButton->picture(), normal);
        EXPECT_EQ(fw::sure_result, 0);
    });
    // The right click did not close the box; ask() had to.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(fw::sure_result, 0);
}

TEST_F(MessageBoxTest, ReleaseAfterDraggingOffTheButtonStillAnswers)
{
    // The press is inside the 75 by 29 button, the release far above and to the right of it; it
    // still counts as OK.
    ask(0, QStringLiteral("question"), [&] { click(fw::messageBox->okButton, Qt::LeftButton, QPoint(200, -60)); });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(fw::sure_result, 1);
}

TEST_F(MessageBoxTest, ButtonsShowTheirFacesFromTheSheet)
{
    const QImage sheet = fw::ui::skin::faceSheet().convertToFormat(QImage::Format_RGB32);
    // The row picks the button, 203 being No. The column picks its state: 0 at rest, 75 under the
    // pointer, 150 pressed.
    auto face = [&](int column, int row) { return sheet.copy(column, row, 75, 29); };
    ask(2, QStringLiteral("faces"), [&] {
        SkinImage* no = fw::messageBox->noButton;
        EXPECT_EQ(no->picture(), face(0, 203));
        // Enter and leave events are sent by hand, so the faces do not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(no, &enter);
        EXPECT_EQ(no->picture(), face(75, 203));
        QTest::mousePress(no, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(no->picture(), face(150, 203));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(no, &leave);
        EXPECT_EQ(no->picture(), face(0, 203));
        // The face went back to rest when the pointer left, yet the release still answers and
        // closes the box.
        QTest::mouseRelease(no, Qt::LeftButton, {}, QPoint(5, 5));
    });
    EXPECT_FALSE(stillOpen);
}

TEST_F(MessageBoxTest, ASecondMessageShowsOnlyItsOwnButtons)
{
    // Shows all four buttons first. The same box then has to hide three of them and move OK from
    // 32 to 142.
    ask(2, QStringLiteral("four buttons"), [&] { click(fw::messageBox->noButton); });
    ask(1, QStringLiteral("one button"), [&] {
        EXPECT_FALSE(fw::messageBox->yesAllButton->isVisible());
        EXPECT_FALSE(fw::messageBox->noButton->isVisible());
        EXPECT_FALSE(fw::messageBox->cancelButton->isVisible());
        EXPECT_EQ(fw::messageBox->okButton->x(), 142);
        click(fw::messageBox->okButton);
    });
    EXPECT_EQ(fw::sure_result, 1);
}

TEST_F(MessageBoxTest, CarriageReturnsStackLinesThatNeverWrap)
{
    const QString longLine(120, QLatin1Char('w'));
    // Two carriage returns make three lines, and the leading spaces must survive.
    ask(1, QStringLiteral("   first\r") + longLine + QStringLiteral("\rthird"), [&] {
        QLabel* label = fw::messageBox->textLabel;
        EXPECT_EQ(label->pos(), QPoint(72, 70));
        EXPECT_EQ(label->text().count(QLatin1Char('\n')), 2);
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("   first")));
        const QFontMetrics metrics(label->font());
        // Room for three lines but not four: with a line height of 16, the label must be 46 to 63
        // high. A wrapped long line would need more.
        EXPECT_GE(label->height(), 3 * metrics.height() - 2);
        EXPECT_LT(label->height(), 4 * metrics.height());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(longLine));
    });
}

TEST_F(MessageBoxTest, NoKeyAnswersTheBox)
{
    ask(0, QStringLiteral("keys"), [&] {
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(fw::messageBox, Qt::Key(key));
        EXPECT_TRUE(fw::messageBox->isVisible());
    });
    // Still open after the last key, so the cross in ask() ended the question.
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageBoxTest, IsCentredOverTheCaller)
{
    ask(1, QStringLiteral("where"), [&] {
        const QRect box = fw::messageBox->frameGeometry();
        const QRect c = caller.frameGeometry();
        // Halves are whole numbers. Without window frames, the caller at 100, 100 sized 600 by 400
        // puts the 380 by 218 box at left 300 + 100 - 190 = 210 and top 200 + 100 - 109 = 191.
        EXPECT_EQ(box.left(), c.width() / 2 + c.left() - box.width() / 2);
        EXPECT_EQ(box.top(), c.height() / 2 + c.top() - box.height() / 2);
        EXPECT_EQ(fw::messageBox->size(), QSize(380, 218));
    });
}

} // namespace
