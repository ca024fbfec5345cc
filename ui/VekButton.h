#pragma once
#include "ui/MouseControl.h"
#include "ui/Picture.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>

namespace fw::ui {

// A push button painted from a strip of four equal faces side by side
// (normal, hover, pressed, disabled). With Ani on it cross-fades from the
// normal to the hover face in steps of 10 levels every 10 ms.
class TVekButton : public TMouseControl {
    Q_OBJECT
public:
    enum Face { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    explicit TVekButton(QWidget* owner = nullptr);
    // A named button showing `strip`, placed at `at` on its owner.
    TVekButton(QWidget* owner, const char* name, QPoint at, const QImage& strip);

    const Picture& picture() const { return Picture_; }
    void setPicture(const Picture& picture);

    bool Ani() const { return Ani_; }
    void setAni(bool on) { Ani_ = on; }

    QString MYText() const { return MYText_; }
    void setMYText(const QString& text);
    QColor MYTextColor() const { return MYTextColor_; }
    void setMYTextColor(const QColor& colour);

    // The strip's bitmap, for windows that redraw a face in place; they make
    // the change visible themselves (by changing Enabled, or Paint()).
    QImage& PictureCanvas();

    // Shows the resting face (normal or disabled) and the caption.
    void Paint();

    // One step of the hover fade (the fade timer's tick).
    void FadeStep();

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

    Picture Picture_;
    QImage rendered_;      // pixels of a picture that is not a bitmap
    QImage work_;          // receives each blended fade step
    QImage hover_;         // the hover face, blended against
    QImage surface_;
    QTimer timer_;
    bool Ani_ = false;
    int level_ = 0;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    QString MYText_;
    QColor MYTextColor_ = QColor(0, 0, 0);
};

// Blends `hover` into `work` at `level` (0 keeps work, 255 is almost all
// hover): each byte becomes N + ((level * (V - N)) >> 8). Both are 24-bit
// images of the same size.
void blendFaces(QImage& work, const QImage& hover, int level);

} // namespace fw::ui
