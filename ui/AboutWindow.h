#pragma once
#include "ui/BorderlessDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

#include <QLabel>

namespace fw {

// The about window: product name, version and a link to the product's page.
class AboutWindow : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    ui::SkinImage* faceImage;
    QLabel* versionLabel;
    QLabel* visitLabel;
    QLabel* pageLinkLabel;  // the product page's address; a click opens it
    ui::SkinButton* closeButton;

    void onPageLinkClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern AboutWindow* aboutWindow;

} // namespace fw
