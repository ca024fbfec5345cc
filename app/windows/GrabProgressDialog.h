#pragma once
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace fw {

// The frame-grabbing window. Each showing grabs the main window's range into
// the frame list once, with the progress and a Cancel button, and closes with
// the done result (Accepted) or the cancelled one (Rejected).
class GrabProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit GrabProgressDialog(QWidget* parent = nullptr);

    QLabel* statusLabel;
    QProgressBar* progressBar;
    QPushButton* cancelButton;  // "Cancel"
    QPushButton* doneButton;  // hidden: closes with the done result
    QTimer closeTimer;         // closes the window once the grab has ended

    // Runs the grab, once per showing.
    void startGrab();
    void onCancelClicked();
    void onDoneClicked();
    void onCloseTimer();

    bool grabbing() const { return grabbing_; }

    // Escape and the window's close button cancel like cancelButton.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool grabPending_ = false;
    bool grabbing_ = false;
};

extern GrabProgressDialog* grabProgressDialog;

} // namespace fw
