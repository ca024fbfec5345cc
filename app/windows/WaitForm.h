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
class TForm_wait : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wait(QWidget* parent = nullptr);

    QLabel* Label4;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;  // "Cancel"
    QPushButton* Button2;  // hidden: closes with the done result
    QTimer Timer1;         // closes the window once the grab has ended

    // Runs the grab, once per showing.
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Timer1Timer();

    bool grabbing() const { return grabbing_; }

    // Escape and the window's close button cancel like Button1.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool grabPending_ = false;
    bool grabbing_ = false;
};

extern TForm_wait* Form_wait;

} // namespace fw
