/*
 * Runs a modal message box that takes its question from global variables and leaves its answer in
 * others. showSure stores the mode and text and calls exec(); the show event that follows reaches
 * FormActivate, which clears the answer and lays out the buttons for the mode. Releasing a button
 * writes its flags and closes the box, which ends exec(). There is one set of globals, so a caller
 * must read the answer before the next box opens.
 */
#include "ui/SureForm.h"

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
// Must point to a form before showSure is called, which uses it directly.
Tsure_Form* sure_Form = nullptr;

namespace {

constexpr int kFaceWidth = 75;
constexpr int kFaceHeight = 29;
constexpr int kButtonTop = 148;
constexpr int kOkRow = 58, kCancelRow = 87, kYesAllRow = 174, kNoRow = 203;
// Pixel offsets into the face sheet, not indexes, in steps of kFaceWidth.
enum Column { NormalFace = 0, HoverFace = 75, PressedFace = 150 };

} // namespace

Tsure_Form::Tsure_Form(QWidget* parent) : BorderlessDialog(parent), faceSheet_(ui::skin::faceSheet())
{
    setObjectName(QStringLiteral("sure_Form"));
    setWindowTitle(QStringLiteral("Framewright"));

    // Created first so that it lies beneath the label and buttons: Qt stacks later siblings on
    // top.
    Image1 = new ui::TVekImage(this);
    Image1->setPicture(ui::skin::messageBackground());
    Image1->setGeometry(0, 0, 380, 218);
    setFixedSize(Image1->picture().size());
    connect(Image1, &ui::TVekImage::OnMouseDown, this, [this] { beginSystemMove(); });

    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(false);
    Label1->setFont(ui::sansFontByCharacterHeight(12));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->move(72, 70);

    // Buttons start hidden at left 0; FormActivate places and shows those the mode needs.
    auto makeButton = [this](const char* name) {
        auto* button = new ui::TVekImage(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(0, kButtonTop, kFaceWidth, kFaceHeight);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        return button;
    };
    OK_button = makeButton("OK_button");
    YESALL_button = makeButton("YESALL_button");
    NO_button = makeButton("NO_button");
    cancel_button = makeButton("cancel_button");

    // The last three values are result, yesall and cancel. No leaves all three at 0, as does the
    // close cross, so callers cannot tell those two apart.
    wireButton({OK_button, kOkRow, 1, 0, 0});
    wireButton({YESALL_button, kYesAllRow, 1, 1, 0});
    wireButton({NO_button, kNoRow, 0, 0, 0});
    wireButton({cancel_button, kCancelRow, 0, 0, 1});

    VekButton2 = new ui::TVekButton(this);
    VekButton2->setObjectName(QStringLiteral("VekButton2"));
    VekButton2->setPicture(ui::skin::closeStrip());
    VekButton2->move(316, 1);
    connect(VekButton2, &ui::TVekButton::OnClick, this, &QDialog::close);

    clipToRoundedRect();
    sure_mode = 0;
    sure_result = sure_yesall = sure_cancel = 0;
}

// `column` and `row` are the left and top of the face in sheet pixels: Cancel's pressed face is
// the 75 x 29 area at (150, 87).
void Tsure_Form::copyFace(ui::TVekImage* button, int column, int row)
{
    button->Canvas() = faceSheet_.copy(column, row, kFaceWidth, kFaceHeight).convertToFormat(QImage::Format_RGB32);
    button->update();
}

void Tsure_Form::wireButton(const Answer& answer)
{
    ui::TVekImage* button = answer.button;
    const int row = answer.sheetRow;
    connect(button, &ui::TVekImage::OnMouseEnter, this, [=, this] { copyFace(button, HoverFace, row); });
    connect(button, &ui::TVekImage::OnMouseLeave, this, [=, this] { copyFace(button, NormalFace, row); });
    connect(button, &ui::TVekImage::OnMouseDown, this, [=, this](QMouseEvent* event) {
        if (event->button() != Qt::RightButton)
            copyFace(button, PressedFace, row);
    });
    // The lambda keeps its own copy of `answer`, since the constructor passes temporaries that are
    // gone before a click arrives.
    connect(button, &ui::TVekImage::OnMouseUp, this, [=, this](QMouseEvent* event) {
        if (event->button() == Qt::RightButton)
            return;
        copyFace(button, HoverFace, row);
        // The flags are written before close(), which lets exec() return to the caller that reads
        // them.
        sure_result = answer.result;
        sure_yesall = answer.yesall;
        sure_cancel = answer.cancel;
        close();
    });
}

void Tsure_Form::FormActivate()
{
    sure_result = sure_yesall = sure_cancel = 0;
    copyFace(OK_button, NormalFace, kOkRow);
    copyFace(cancel_button, NormalFace, kCancelRow);
    copyFace(YESALL_button, NormalFace, kYesAllRow);
    copyFace(NO_button, NormalFace, kNoRow);
    for (auto* button : {OK_button, YESALL_button, NO_button, cancel_button})
        button->hide();

    struct Place { ui::TVekImage* button; int left; };
    std::vector<Place> places;
    // Mode 2 places its buttons 75 apart, the face width, so they touch. A mode outside 0..2
    // returns with no answer button shown and the label unchanged.
    switch (sure_mode) {
    case 0: places = {{OK_button, 96}, {cancel_button, 192}}; break;
    case 1: places = {{OK_button, 142}}; break;
    case 2: places = {{OK_button, 32}, {YESALL_button, 107}, {NO_button, 182}, {cancel_button, 257}}; break;
    default: return;
    }
    for (const Place& place : places) {
        place.button->move(place.left, kButtonTop);
        place.button->show();
    }
    // Message texts break their lines with a carriage return.
    Label1->setText(QString(sure_text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // With word wrap off, the label becomes as wide as its longest line.
    Label1->adjustSize();
}

bool Tsure_Form::event(QEvent* event)
{
    // Showing counts as activation too: a window manager that keeps focus
    // elsewhere must not leave the box without buttons. An activation that
    // arrives once the box is closed must not wipe the answer just given.
    if (event->type() == QEvent::Show || (event->type() == QEvent::WindowActivate && isVisible()))
        FormActivate();
    return BorderlessDialog::event(event);
}

void Tsure_Form::keyPressEvent(QKeyEvent* event)
{
    // The box has no default or cancel key: only its buttons answer it.
    event->accept();
}

void showSure(QWidget* caller, std::int32_t mode, const QString& text, const QString& hint)
{
    Tsure_Form* box = sure_Form;
    const QRect c = caller->frameGeometry();
    // For a caller at left 100 and 800 wide, the 380 wide box lands at 400 + 100 - 190 = 310.
    box->move(c.width() / 2 + c.left() - box->width() / 2, c.height() / 2 + c.top() - box->height() / 2);
    sure_mode = mode;
    sure_text = text;
    // Should the box still be visible, hiding it makes exec() show it afresh, so FormActivate runs
    // with the mode and text just stored.
    box->hide();
    box->Label1->setToolTip(hint);
    box->exec();
    box->Label1->setToolTip(QString());
    // Handles events still queued from the closing before the caller goes on; the flags survive,
    // as event() ignores an activation of the closed box.
    QCoreApplication::processEvents();
}

} // namespace fw
