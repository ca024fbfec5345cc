#pragma once
#include <QMouseEvent>
#include <QWidget>

namespace fw::ui {

// A control's mouse events under the names the windows handle: press,
// release, move, entry and exit, and a click when the left button went down
// on the control and comes up over it.
class MouseControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    int tag = 0;

signals:
    void clicked();
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void pointerEntered();
    void pointerLeft();

protected:
    void enterEvent(QEnterEvent*) override { emit pointerEntered(); }
    void leaveEvent(QEvent*) override { emit pointerLeft(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override { emit mouseMoved(event); }

private:
    bool leftDown_ = false;
};

} // namespace fw::ui
