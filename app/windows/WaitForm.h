#pragma once
#include <QDialog>

namespace fw {

// The frame-grabbing window with its progress and Cancel button.
// Created hidden at start-up; its controls arrive with that work.
class TForm_wait : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wait(QWidget* parent = nullptr);
};

extern TForm_wait* Form_wait;

} // namespace fw
