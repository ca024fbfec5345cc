#pragma once
#include "ui/BorderlessDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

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
class MessageBox : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit MessageBox(QWidget* parent = nullptr);

    ui::SkinImage* faceImage;
    QLabel* textLabel;
    ui::SkinImage* okButton;
    ui::SkinImage* yesAllButton;
    ui::SkinImage* noButton;
    ui::SkinImage* cancelButton;
    ui::SkinButton* closeButton;

    void prepareAnswers();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Answer {
        ui::SkinImage* button;
        int sheetRow;
        std::uint8_t result, yesall, cancel;
    };
    void wireButton(const Answer& answer);
    void copyFace(ui::SkinImage* button, int column, int row);

    QImage faceSheet_;
};

extern MessageBox* messageBox;

// Asks through the message box centred over `caller`, the way every caller
// does it; the answer is in the flags afterwards. A `hint` (the whole of a
// shortened name) is the text's hint while the box is open.
void showSure(QWidget* caller, std::int32_t mode, const QString& text, const QString& hint = {});

} // namespace fw
