#pragma once
#include "ui/MouseControl.h"
#include "ui/Picture.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>

namespace fw::ui {

// A push button painted from a strip of four equal faces side by side
// (normal, hover, pressed, disabled). Animated, it cross-fades from the
// normal to the hover face in steps of 10 levels every 10 ms.
class SkinButton : public MouseControl {
    Q_OBJECT
public:
    enum Face { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    explicit SkinButton(QWidget* owner = nullptr);
    // A named button showing `strip`, placed at `at` on its owner.
    SkinButton(QWidget* owner, const char* name, QPoint at, const QImage& strip);

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);

    bool animated() const { return animated_; }
    void setAnimated(bool on) { animated_ = on; }

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor textColour() const { return textColour_; }
    void setTextColour(const QColor& colour);

    // The strip's bitmap, for windows that redraw a face in place; they make
    // the change visible themselves (by changing Enabled, or showRestingFace()).
    QImage& pictureCanvas();

    // Shows the resting face (normal or disabled) and the caption.
    void showRestingFace();

    // One step of the hover fade (the fade timer's tick).
    void fadeStep();

    int fadeLevel() const { return level_; }
    bool fadingIn() const { return fadingIn_; }
    bool fadingOut() const { return fadingOut_; }
    const QTimer& fadeTimer() const { return timer_; }
    // What the control shows now.
    const QImage& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pointerCrossed(bool entered);
    void showFace(Face face);
    void copyFace(Face face, QImage& target) const;
    void drawCaption();
    void stopFade();
    void fitSurface();
    const QImage& strip() const;

    Picture picture_;
    QImage rendered_;      // pixels of a picture that is not a bitmap
    QImage work_;          // receives each blended fade step
    QImage hover_;         // the hover face, blended against
    QImage surface_;
    QTimer timer_;
    bool animated_ = false;
    int level_ = 0;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    QString text_;
    QColor textColour_ = QColor(0, 0, 0);
};

// Blends `hover` into `work` at `level` (0 keeps work, 255 is almost all
// hover): each byte becomes N + ((level * (V - N)) >> 8). Both are 24-bit
// images of the same size.
void blendFaces(QImage& work, const QImage& hover, int level);

} // namespace fw::ui
