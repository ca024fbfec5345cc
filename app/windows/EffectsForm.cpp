#include "app/windows/EffectsForm.h"

#include "app/core/Effects.h"
#include "app/core/MessagePump.h"
#include "app/windows/MainForm.h"
#include "ui/Skin.h"

#include <QMoveEvent>

namespace fw {

TForm3* Form3 = nullptr;
bool followMoves = false;

namespace {

constexpr int kSlideStep = 20;
constexpr int kSlidePauseMs = 10;
constexpr int kCornerDiameter = 18;

// Button names in tag order: number 4 is the close button.
constexpr std::array<const char*, 12> kButtonNames = {
    "VekButton1", "VekButton2", "VekButton3", "VekButton5",  "VekButton6",  "VekButton7",
    "VekButton8", "VekButton9", "VekButton10", "VekButton11", "VekButton12", "VekButton13",
};

// A shape that holds no pixel of the window: an empty region would mean no shape at all.
QRegion nothingShown() { return QRegion(-1, -1, 1, 1); }

} // namespace

TForm3::TForm3(QWidget* parent) : ui::BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Effects"));
    // Closing the main window ends the program even while the chooser is out.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QImage background = ui::skin::effectsBackground();
    setFixedSize(background.size());

    Image1 = new ui::TVekImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(background);
    Image1->setGeometry(rect());
    connect(Image1, &ui::TVekImage::OnMouseDown, this, &TForm3::Image1MouseDown);

    for (int tag = 0; tag < int(effectButtons.size()); ++tag) {
        auto* button = new ui::TVekButton(this);
        button->setObjectName(QLatin1String(kButtonNames[size_t(tag)]));
        button->Tag = tag;
        button->setPicture(ui::skin::effectButtonStrip(tag, QLatin1String(kEffectNames[size_t(tag)])));
        button->setGeometry(8, 36 + 40 * tag, 192, 40);
        connect(button, &ui::TVekButton::OnClick, this, [this, tag] { EffectButtonClick(tag); });
        effectButtons[size_t(tag)] = button;
    }

    VekButton4 = new ui::TVekButton(this);
    VekButton4->setObjectName(QStringLiteral("VekButton4"));
    VekButton4->setPicture(ui::skin::closeStrip());
    VekButton4->setGeometry(149, 1, 56, 22);
    connect(VekButton4, &ui::TVekButton::OnClick, this, &TForm3::VekButton4Click);
}

TForm3::~TForm3()
{
    // The main window asks for the chooser while it moves, until its own end.
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::place(int left, int visibleFrom)
{
    placedAt_ = QPoint(left, Form1->y());
    setMask(visibleFrom >= width() ? nothingShown()
                                   : ui::roundedRegion(QPoint(visibleFrom, 0), size(), kCornerDiameter));
    move(placedAt_);
}

void TForm3::slideOut()
{
    followMoves = false;
    const int joint = Form1->x() + Form1->width();
    for (int c = width(); c > 0;) {
        waitPumping(kSlidePauseMs);
        c = std::max(c - kSlideStep, 0);
        place(joint - c - 1, c);
        processPendingMessages();
    }
    followMoves = true;
}

void TForm3::slideIn()
{
    followMoves = false;
    const int joint = Form1->x() + Form1->width();
    for (int c = 0; c < width(); c += kSlideStep) {
        place(joint - c, c);
        processPendingMessages();
        waitPumping(kSlidePauseMs);
    }
    followMoves = true;
}

void TForm3::EffectButtonClick(int tag)
{
    Form1->showEffect(tag);
    slideIn();
    Form1->redrawPreview();
    close();
}

void TForm3::VekButton4Click()
{
    slideIn();
    close();
}

void TForm3::Image1MouseDown() { beginSystemMove(); }

void TForm3::mainWindowMoved()
{
    if (!followMoves)
        return;
    followMoves = false;
    placedAt_ = QPoint(Form1->x() + Form1->width() - 2, Form1->y());
    move(placedAt_);
    followMoves = true;
}

void TForm3::moveEvent(QMoveEvent* event)
{
    ui::BorderlessDialog::moveEvent(event);
    // The window system reports the program's own placements later; only a
    // move the user made carries the main window along.
    if (!followMoves || !isVisible() || pos() == placedAt_)
        return;
    followMoves = false;
    Form1->move(x() - Form1->width() + 2, y());
    followMoves = true;
}

void TForm3::showEvent(QShowEvent* event)
{
    // Nothing of the window shows before the slide-out.
    setMask(nothingShown());
    ui::BorderlessDialog::showEvent(event);
}

void TForm3::hideEvent(QHideEvent* event)
{
    ui::BorderlessDialog::hideEvent(event);
    if (Form1)
        Form1->VekButton1->setEnabled(true);
}

} // namespace fw
