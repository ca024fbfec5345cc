#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The platform's plain message box as installer and uninstaller use it.
// A "\r" in a text starts a new line.
namespace fw::install {

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

} // namespace fw::install
