#pragma once
#include <QDialog>

namespace fw {

// The effects chooser that slides out beside the main window.
// Created hidden at start-up; its controls arrive with that work.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

extern TForm3* Form3;

} // namespace fw
