#pragma once
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace fw::ui {

// An image control (a picture with its own drawing surface) that also reports
// pointer entry and exit.
class TVekImage : public QWidget {
    Q_OBJECT
public:
    explicit TVekImage(QWidget* owner = nullptr);

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // Drawing surface: the picture's bitmap, created at the control's size
    // when there is none yet. Call update() after drawing.
    QImage& Canvas();

    bool Stretch = false;
    int Tag = 0;

signals:
    void OnClick();
    void OnMouseDown(QMouseEvent* event);
    void OnMouseUp(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool pressed_ = false;
};

} // namespace fw::ui
