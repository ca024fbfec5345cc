#pragma once
#include "ui/MouseControl.h"

#include <QImage>

namespace fw::ui {

// An image control (a picture with its own drawing surface) that also reports
// pointer entry and exit.
class SkinImage : public MouseControl {
    Q_OBJECT
public:
    explicit SkinImage(QWidget* owner = nullptr);

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // Drawing surface: the picture's bitmap, created at the control's size
    // when there is none yet. Call update() after drawing.
    QImage& canvas();

    bool stretch = false;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
};

} // namespace fw::ui
