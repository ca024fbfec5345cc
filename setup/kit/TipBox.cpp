#include "setup/kit/TipBox.h"

#include "setup/kit/PageParts.h"

namespace fw::install {

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, QString(text).replace('\r', '\n'), buttons, parent);
    box.setFont(windowFont()); // the windows' own size, not the desktop's larger default
    return QMessageBox::StandardButton(box.exec());
}

} // namespace fw::install
