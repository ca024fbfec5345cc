#pragma once
#include <QDialog>

namespace fw {

// The output window: the frame strip, its preview, the format settings and the Generate command.
// Created hidden at start-up; its controls arrive with that work.
class TRUN_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TRUN_FORM(QWidget* parent = nullptr);
};

extern TRUN_FORM* RUN_FORM;

} // namespace fw
