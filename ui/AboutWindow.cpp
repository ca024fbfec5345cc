/*
 * Lays out a fixed-size dialog by hand: two text labels, a link and a close button sit at set
 * pixel positions over a picture that doubles as the drag handle. The constructor does all the
 * wiring. After that, eventFilter turns a left-button release over pageLinkLabel into
 * onPageLinkClicked, which passes the label's text on as the address.
 */
#include "ui/AboutWindow.h"

#include "platform/shell/DesktopOpen.h"
#include "ui/Fonts.h"
#include "ui/Skin.h"

#include <QEvent>
#include <QMouseEvent>

namespace fw {

AboutWindow* aboutWindow = nullptr;

AboutWindow::AboutWindow(QWidget* parent) : BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QStringLiteral("About Framewright"));

    faceImage = new ui::SkinImage(this);
    faceImage->setPicture(ui::skin::aboutBackground());
    faceImage->setGeometry(0, 0, 417, 255);
    setFixedSize(faceImage->picture().size());
    move(417, 334);
    // The move starts on the press, while the button is still down, because the window system
    // follows the drag from there.
    connect(faceImage, &ui::SkinImage::mousePressed, this, [this] { beginSystemMove(); });

    versionLabel = new QLabel(QStringLiteral("3.3"), this);
    versionLabel->setFont(ui::sansFontByCharacterHeight(13, true));
    versionLabel->move(249, 98);
    versionLabel->adjustSize();

    visitLabel = new QLabel(QStringLiteral("Learn more information please visit"), this);
    visitLabel->setFont(ui::sansFontByCharacterHeight(11));
    visitLabel->setStyleSheet(QStringLiteral("color: black;"));
    visitLabel->move(24, 180);
    visitLabel->adjustSize();

    pageLinkLabel = new QLabel(this);
    QFont link = ui::sansFontByCharacterHeight(11);
    link.setUnderline(true);
    pageLinkLabel->setFont(link);
    pageLinkLabel->setStyleSheet(QStringLiteral("color: blue;"));
    pageLinkLabel->setCursor(Qt::PointingHandCursor);
    pageLinkLabel->setTextFormat(Qt::PlainText);
    pageLinkLabel->move(24, 196);
    // QLabel has no clicked signal, so the window watches the label's events instead.
    pageLinkLabel->installEventFilter(this);

    closeButton = new ui::SkinButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setPicture(ui::skin::closeStrip());
    closeButton->move(352, 1);
    connect(closeButton, &ui::SkinButton::clicked, this, &QDialog::close);

    // Reads size(), which is final only once setFixedSize has run.
    clipToRoundedRect();
}

void AboutWindow::onPageLinkClicked()
{
    shell::openUrl(pageLinkLabel->text());
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pageLinkLabel && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pageLinkLabel->rect().contains(mouse->position().toPoint()))
            onPageLinkClicked();
    }
    // The event goes on to the base class whether or not the link was opened.
    return BorderlessDialog::eventFilter(watched, event);
}

} // namespace fw
