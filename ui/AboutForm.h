#pragma once
#include "ui/BorderlessDialog.h"
#include "ui/VekButton.h"
#include "ui/VekImage.h"

#include <QLabel>

namespace fw {

// The about window: product name, version and a link to the product's page.
class Tabout_form : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit Tabout_form(QWidget* parent = nullptr);

    ui::TVekImage* Image1;
    QLabel* Label6;
    QLabel* Label4;
    QLabel* Label2;  // the product page's address; a click opens it
    ui::TVekButton* VekButton2;

    void Label2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern Tabout_form* about_form;

} // namespace fw
