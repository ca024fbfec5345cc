#pragma once
#include <QMouseEvent>
#include <QWidget>

namespace fw::ui {

// A control's mouse events under the names the windows handle: press,
// release, move, entry and exit, and a click when the left button went down
// on the control and comes up over it.
class TMouseControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    int Tag = 0;

signals:
    void OnClick();
    void OnMouseDown(QMouseEvent* event);
    void OnMouseUp(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void enterEvent(QEnterEvent*) override { emit OnMouseEnter(); }
    void leaveEvent(QEvent*) override { emit OnMouseLeave(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override { emit OnMouseMove(event); }

private:
    bool leftDown_ = false;
};

} // namespace fw::ui
