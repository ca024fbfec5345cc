/*
 * Builds a frameless window of fixed size from children placed by pixel over a background picture.
 * Pressing the picture starts a window move, a left click on Label2 opens its text as an address,
 * and VekButton2 closes the dialog. Label2's mouse events reach the window through an event filter
 * that the constructor installs.
 */
#include "ui/AboutForm.h"

#include "platform/shell/DesktopOpen.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"

#include <QEvent>
#include <QMouseEvent>

namespace fw {

Tabout_form* about_form = nullptr;

Tabout_form::Tabout_form(QWidget* parent) : BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("about_form"));
    setWindowTitle(QStringLiteral("About Framewright"));

    // Created before the other children, so they stack above it and stay visible and clickable.
    Image1 = new ui::TVekImage(this);
    Image1->setPicture(ui::skin::aboutBackground());
    Image1->setGeometry(0, 0, 417, 255);
    // The picture's own size, not the geometry given above, decides the size of the window.
    setFixedSize(Image1->picture().size());
    move(417, 334);
    connect(Image1, &ui::TVekImage::OnMouseDown, this, [this] { beginSystemMove(); });

    Label6 = new QLabel(QStringLiteral("3.3"), this);
    Label6->setFont(ui::sansFontByCharacterHeight(13, true));
    Label6->move(249, 98);
    Label6->adjustSize();

    Label4 = new QLabel(QStringLiteral("Learn more information please visit"), this);
    Label4->setFont(ui::sansFontByCharacterHeight(11));
    Label4->setStyleSheet(QStringLiteral("color: black;"));
    Label4->move(24, 180);
    Label4->adjustSize();

    Label2 = new QLabel(this);
    QFont link = ui::sansFontByCharacterHeight(11);
    link.setUnderline(true);
    Label2->setFont(link);
    Label2->setStyleSheet(QStringLiteral("color: blue;"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setTextFormat(Qt::PlainText);
    Label2->move(24, 196);
    Label2->installEventFilter(this);

    VekButton2 = new ui::TVekButton(this);
    VekButton2->setObjectName(QStringLiteral("VekButton2"));
    VekButton2->setPicture(ui::skin::closeStrip());
    VekButton2->move(352, 1);
    connect(VekButton2, &ui::TVekButton::OnClick, this, &QDialog::close);

    // The mask is cut from the current size, so this has to follow setFixedSize.
    clipToRoundedRect();
}

void Tabout_form::Label2Click()
{
    shell::openUrl(Label2->text());
}

bool Tabout_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A pressed label keeps receiving the mouse until the release, so the rect test drops a
        // press that was dragged off it.
        if (mouse->button() == Qt::LeftButton && Label2->rect().contains(mouse->position().toPoint()))
            Label2Click();
    }
    return BorderlessDialog::eventFilter(watched, event);
}

} // namespace fw
