#include "app/windows/EffectsChooser.h"

#include "app/core/Effects.h"
#include "app/core/MessagePump.h"
#include "app/windows/MainWindow.h"
#include "ui/Skin.h"

#include <QMoveEvent>

namespace fw {

EffectsChooser* effectsChooser = nullptr;
bool followMoves = false;

namespace {

constexpr int kSlideStep = 20;
constexpr int kSlidePauseMs = 10;
constexpr int kCornerDiameter = 18;

// Button names in tag order (the tag is the effect number).
constexpr std::array<const char*, 12> kButtonNames = {
    "noneButton",     "blackWhiteButton", "grayScaleButton", "embossButton", "invertButton", "blurButton",
    "sharpenButton",  "noiseButton",      "brightenButton",  "redButton",    "greenButton",  "blueButton",
};

// A shape that holds no pixel of the window: an empty region would mean no shape at all.
QRegion nothingShown() { return QRegion(-1, -1, 1, 1); }

} // namespace

EffectsChooser::EffectsChooser(QWidget* parent) : ui::BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("effectsChooser"));
    setWindowTitle(QStringLiteral("Effects"));
    // Closing the main window ends the program even while the chooser is out.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QImage background = ui::skin::effectsBackground();
    setFixedSize(background.size());

    backgroundImage = new ui::SkinImage(this);
    backgroundImage->setObjectName(QStringLiteral("backgroundImage"));
    backgroundImage->setPicture(background);
    backgroundImage->setGeometry(rect());
    connect(backgroundImage, &ui::SkinImage::mousePressed, this, &EffectsChooser::onBackgroundPressed);

    for (int tag = 0; tag < int(effectButtons.size()); ++tag) {
        auto* button = new ui::SkinButton(this);
        button->setObjectName(QLatin1String(kButtonNames[size_t(tag)]));
        button->tag = tag;
        button->setPicture(ui::skin::effectButtonStrip(tag, QLatin1String(kEffectNames[size_t(tag)])));
        button->setGeometry(8, 36 + 40 * tag, 192, 40);
        connect(button, &ui::SkinButton::clicked, this, [this, tag] { onEffectClicked(tag); });
        effectButtons[size_t(tag)] = button;
    }

    closeButton = new ui::SkinButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setPicture(ui::skin::closeStrip());
    closeButton->setGeometry(149, 1, 56, 22);
    connect(closeButton, &ui::SkinButton::clicked, this, &EffectsChooser::onCloseClicked);
}

EffectsChooser::~EffectsChooser()
{
    // The main window asks for the chooser while it moves, until its own end.
    if (effectsChooser == this)
        effectsChooser = nullptr;
}

void EffectsChooser::place(int left, int visibleFrom)
{
    placedAt_ = QPoint(left, mainWindow->y());
    setMask(visibleFrom >= width() ? nothingShown()
                                   : ui::roundedRegion(QPoint(visibleFrom, 0), size(), kCornerDiameter));
    move(placedAt_);
}

void EffectsChooser::slideOut()
{
    followMoves = false;
    const int joint = mainWindow->x() + mainWindow->width();
    for (int c = width(); c > 0;) {
        waitPumping(kSlidePauseMs);
        c = std::max(c - kSlideStep, 0);
        place(joint - c - 1, c);
        processPendingMessages();
    }
    followMoves = true;
}

void EffectsChooser::slideIn()
{
    followMoves = false;
    const int joint = mainWindow->x() + mainWindow->width();
    for (int c = 0; c < width(); c += kSlideStep) {
        place(joint - c, c);
        processPendingMessages();
        waitPumping(kSlidePauseMs);
    }
    followMoves = true;
}

void EffectsChooser::onEffectClicked(int tag)
{
    mainWindow->showEffect(tag);
    slideIn();
    mainWindow->redrawPreview();
    close();
}

void EffectsChooser::onCloseClicked()
{
    slideIn();
    close();
}

void EffectsChooser::onBackgroundPressed() { beginSystemMove(); }

void EffectsChooser::mainWindowMoved()
{
    if (!followMoves)
        return;
    followMoves = false;
    placedAt_ = QPoint(mainWindow->x() + mainWindow->width() - 2, mainWindow->y());
    move(placedAt_);
    followMoves = true;
}

void EffectsChooser::moveEvent(QMoveEvent* event)
{
    ui::BorderlessDialog::moveEvent(event);
    // The window system reports the program's own placements later; only a
    // move the user made carries the main window along.
    if (!followMoves || !isVisible() || pos() == placedAt_)
        return;
    followMoves = false;
    mainWindow->move(x() - mainWindow->width() + 2, y());
    followMoves = true;
}

void EffectsChooser::showEvent(QShowEvent* event)
{
    // Nothing of the window shows before the slide-out.
    setMask(nothingShown());
    ui::BorderlessDialog::showEvent(event);
}

void EffectsChooser::hideEvent(QHideEvent* event)
{
    ui::BorderlessDialog::hideEvent(event);
    if (mainWindow)
        mainWindow->effectButton->setEnabled(true);
}

} // namespace fw
