#pragma once
#include "ui/BorderlessDialog.h"
#include "ui/VekButton.h"
#include "ui/VekImage.h"

#include <QLabel>
#include <QString>
#include <cstdint>

namespace fw {

// The message box's question and answer, shared with its callers: set the
// mode and text, show the box modally, then read the flags.
extern std::int32_t sure_mode;   // 0 Ok/Cancel, 1 Ok, 2 Ok/Yes all/No/Cancel
extern QString sure_text;        // lines separated by "\r"
extern std::uint8_t sure_result; // Ok or Yes all
extern std::uint8_t sure_yesall; // Yes all
extern std::uint8_t sure_cancel; // Cancel

// The program's own message box.
class Tsure_Form : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit Tsure_Form(QWidget* parent = nullptr);

    ui::TVekImage* Image1;
    QLabel* Label1;
    ui::TVekImage* OK_button;
    ui::TVekImage* YESALL_button;
    ui::TVekImage* NO_button;
    ui::TVekImage* cancel_button;
    ui::TVekButton* VekButton2;

    void FormActivate();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Answer {
        ui::TVekImage* button;
        int sheetRow;
        std::uint8_t result, yesall, cancel;
    };
    void wireButton(const Answer& answer);
    void copyFace(ui::TVekImage* button, int column, int row);

    QImage faceSheet_;
};

extern Tsure_Form* sure_Form;

// Asks through the message box centred over `caller`, the way every caller
// does it; the answer is in the flags afterwards. A `hint` (the whole of a
// shortened name) is the text's hint while the box is open.
void showSure(QWidget* caller, std::int32_t mode, const QString& text, const QString& hint = {});

} // namespace fw
