#pragma once
#include <QDialog>

namespace fw {

// The output window: the frame strip, its preview, the format settings and the Generate command.
// Created hidden at start-up; its controls arrive with that work.
class TRUN_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TRUN_FORM(QWidget* parent = nullptr);

    // The grab empties the frame list the preview shows: it stops the preview first.
    void stopPreview();
    // After a grab: the strip, the preview, the cycle list and the frame label for the new list.
    void prepareAfterGrab();
};

extern TRUN_FORM* RUN_FORM;

} // namespace fw
