#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The platform's plain message box as installer and uninstaller use it.
// A "\r" in a text starts a new line.
//
// Tests that run the programs as separate processes cannot click: when the
// variable FW_TEST_MESSAGES names a file, every box appends its caption and
// text there (one line, "\r" kept as "|") and answers itself with the button
// named by FW_TEST_ANSWER (default "Yes"), or its first button without one.
namespace fw::install {

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

} // namespace fw::install
