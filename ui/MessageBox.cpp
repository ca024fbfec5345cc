/*
 * Asks the user a question in a skinned modal box and hands the answer back through the sure_
 * globals. The constructor builds the controls once; each showing then runs prepareAnswers() from
 * event(), which clears the flags and lays out the buttons for sure_mode. Releasing a button
 * writes its flags and closes the box, which lets exec() in showSure() return. Mode and text must
 * be in the globals before the box appears, and messageBox must point to a live box before
 * showSure() is called.
 */
#include "ui/MessageBox.h"

#include "ui/Fonts.h"
#include "ui/Skin.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

namespace fw {

std::int32_t sure_mode = 0;
QString sure_text;
std::uint8_t sure_result = 0;
std::uint8_t sure_yesall = 0;
std::uint8_t sure_cancel = 0;
MessageBox* messageBox = nullptr;

namespace {

constexpr int kFaceWidth = 75;
constexpr int kFaceHeight = 29;
constexpr int kButtonTop = 148;
// Pixel tops of the rows in faceSheet(), 29 apart: Ok is row 2, so 2 * 29 = 58, and No is row 7,
// so 203.
constexpr int kOkRow = 58, kCancelRow = 87, kYesAllRow = 174, kNoRow = 203;
enum Column { NormalFace = 0, HoverFace = 75, PressedFace = 150 };

} // namespace

MessageBox::MessageBox(QWidget* parent) : BorderlessDialog(parent), faceSheet_(ui::skin::faceSheet())
{
    setObjectName(QStringLiteral("messageBox"));
    setWindowTitle(QStringLiteral("Framewright"));

    faceImage = new ui::SkinImage(this);
    faceImage->setPicture(ui::skin::messageBackground());
    faceImage->setGeometry(0, 0, 380, 218);
    setFixedSize(faceImage->picture().size());
    connect(faceImage, &ui::SkinImage::mousePressed, this, [this] { beginSystemMove(); });

    textLabel = new QLabel(this);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(false);
    textLabel->setFont(ui::sansFontByCharacterHeight(12));
    textLabel->setAttribute(Qt::WA_TranslucentBackground);
    textLabel->move(72, 70);

    auto makeButton = [this](const char* name) {
        auto* button = new ui::SkinImage(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(0, kButtonTop, kFaceWidth, kFaceHeight);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        return button;
    };
    okButton = makeButton("okButton");
    yesAllButton = makeButton("yesAllButton");
    noButton = makeButton("noButton");
    cancelButton = makeButton("cancelButton");

    wireButton({okButton, kOkRow, 1, 0, 0});
    // Yes all sets result as well as yesall, so a caller that tests only sure_result takes it as
    // consent too.
    wireButton({yesAllButton, kYesAllRow, 1, 1, 0});
    wireButton({noButton, kNoRow, 0, 0, 0});
    wireButton({cancelButton, kCancelRow, 0, 0, 1});

    closeButton = new ui::SkinButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setPicture(ui::skin::closeStrip());
    closeButton->move(316, 1);
    connect(closeButton, &ui::SkinButton::clicked, this, &QDialog::close);

    clipToRoundedRect();
    sure_mode = 0;
    sure_result = sure_yesall = sure_cancel = 0;
}

void MessageBox::copyFace(ui::SkinImage* button, int column, int row)
{
    button->canvas() = faceSheet_.copy(column, row, kFaceWidth, kFaceHeight).convertToFormat(QImage::Format_RGB32);
    button->update();
}

void MessageBox::wireButton(const Answer& answer)
{
    // The lambdas below copy what they need by value, because the Answer passed in is a temporary
    // that is gone once the constructor's call ends.
    ui::SkinImage* button = answer.button;
    const int row = answer.sheetRow;
    connect(button, &ui::SkinImage::pointerEntered, this, [=, this] { copyFace(button, HoverFace, row); });
    connect(button, &ui::SkinImage::pointerLeft, this, [=, this] { copyFace(button, NormalFace, row); });
    connect(button, &ui::SkinImage::mousePressed, this, [=, this](QMouseEvent* event) {
        if (event->button() != Qt::RightButton)
            copyFace(button, PressedFace, row);
    });
    connect(button, &ui::SkinImage::mouseReleased, this, [=, this](QMouseEvent* event) {
        if (event->button() == Qt::RightButton)
            return;
        copyFace(button, HoverFace, row);
        // The flags go in before close(), since the caller reads them once the modal loop has
        // ended.
        sure_result = answer.result;
        sure_yesall = answer.yesall;
        sure_cancel = answer.cancel;
        close();
    });
}

void MessageBox::prepareAnswers()
{
    // Closing the box without a button leaves these zeros, the same flags as No.
    sure_result = sure_yesall = sure_cancel = 0;
    copyFace(okButton, NormalFace, kOkRow);
    copyFace(cancelButton, NormalFace, kCancelRow);
    copyFace(yesAllButton, NormalFace, kYesAllRow);
    copyFace(noButton, NormalFace, kNoRow);
    for (auto* button : {okButton, yesAllButton, noButton, cancelButton})
        button->hide();

    struct Place { ui::SkinImage* button; int left; };
    std::vector<Place> places;
    switch (sure_mode) {
    case 0: places = {{okButton, 96}, {cancelButton, 192}}; break;
    case 1: places = {{okButton, 142}}; break;
    // Four 75-pixel faces stand edge to edge here: 32, 107, 182, 257.
    case 2: places = {{okButton, 32}, {yesAllButton, 107}, {noButton, 182}, {cancelButton, 257}}; break;
    // An unknown mode leaves the four buttons hidden and the old text in place.
    default: return;
    }
    for (const Place& place : places) {
        place.button->move(place.left, kButtonTop);
        place.button->show();
    }
    // Message texts break their lines with a carriage return.
    textLabel->setText(QString(sure_text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // With word wrap off the label grows to its longest line; without this call it would keep the
    // size of the earlier text.
    textLabel->adjustSize();
}

bool MessageBox::event(QEvent* event)
{
    // Showing counts as activation too: a window manager that keeps focus
    // elsewhere must not leave the box without buttons. An activation that
    // arrives once the box is closed must not wipe the answer just given.
    if (event->type() == QEvent::Show || (event->type() == QEvent::WindowActivate && isVisible()))
        prepareAnswers();
    return BorderlessDialog::event(event);
}

void MessageBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no default or cancel key: only its buttons answer it.
    event->accept();
}

void showSure(QWidget* caller, std::int32_t mode, const QString& text, const QString& hint)
{
    MessageBox* box = messageBox;
    const QRect c = caller->frameGeometry();
    // A caller 805 wide at left 100 puts the 380-wide box at 402 + 100 - 190 = 312.
    box->move(c.width() / 2 + c.left() - box->width() / 2, c.height() / 2 + c.top() - box->height() / 2);
    sure_mode = mode;
    sure_text = text;
    // A box that is already visible would get no new Show event from exec(); hiding it first makes
    // prepareAnswers() run with the mode and text just stored.
    box->hide();
    box->textLabel->setToolTip(hint);
    box->exec();
    box->textLabel->setToolTip(QString());
    QCoreApplication::processEvents();
}

} // namespace fw
