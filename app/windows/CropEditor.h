// The crop rectangle drawn over the main window's preview: the whole picture
// with the part kept lit, handles to drag at its corners and sides, the
// rectangle itself to move, exact X, Y, width and height fields and an
// aspect choice. A Crop button in the preview's corner shows and hides it.
#pragma once

#include "app/core/Crop.h"
#include "app/core/FitRect.h"
#include "platform/bitmap/FrameBitmap.h"

#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

namespace fw {

class CropEditor : public QWidget {
    Q_OBJECT
public:
    // Covers `preview` (the preview's panel) while the rectangle is edited.
    explicit CropEditor(QWidget* preview);

    QToolButton* cropButton;  // shows and hides the editor
    QComboBox* aspectCombo;   // items of kCropAspects
    QSpinBox* xSpin;
    QSpinBox* ySpin;
    QSpinBox* widthSpin;
    QSpinBox* heightSpin;

    // A newly opened video: the rectangle becomes `crop` when it fits, else the whole picture.
    void startVideo(int videoWidth, int videoHeight, const CropRect& crop);
    // The frame the preview shows, uncropped.
    void showPicture(const FrameBitmap& frame);
    // The crop as the pipeline takes it: none when the whole picture is kept.
    CropRect crop() const;
    // Where the picture is drawn, in the editor's coordinates.
    Rect pictureArea() const;
    // The rectangle on the screen, in the editor's coordinates.
    QRect shownRect() const;

signals:
    void cropChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onCropButtonToggled(bool shown);
    void onAspectChosen(int item);
    void onFieldEdited();
    double ratio() const;
    CropHandle handleAt(QPoint at) const;
    void setRect(const CropRect& rect);
    void showFields();

    int videoWidth_ = 0, videoHeight_ = 0;
    CropRect rect_;  // in the video's displayed pixels; the whole picture when nothing is cut
    QImage picture_;
    CropHandle held_ = CropHandle::None;
    QPoint pressedAt_;
    CropRect pressedRect_;
};

}  // namespace fw
