/*
 * Lets the user edit a crop rectangle over the preview. rect_, in video pixels, is the one value
 * behind the fields, the drawing and crop(). Aspect choices, typed numbers and drags all end in
 * setRect, which refreshes the fields, repaints and emits cropChanged. startVideo must come first,
 * as it supplies the video size that scaling and limits depend on and enables the button. Painting
 * and hit testing both use shownRect, so the handles are taken where they are drawn.
 */
#include "app/windows/CropEditor.h"

#include "app/windows/FrameImage.h"
#include "ui/Fonts.h"

#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

namespace fw {
namespace {

constexpr int kBarHeight = 28;
constexpr int kHandle = 7;   // a handle's side on the screen
constexpr int kGrip = 6;     // how near a handle a press takes it

}  // namespace

CropEditor::CropEditor(QWidget* preview) : QWidget(preview)
{
    setObjectName(QStringLiteral("cropEditor"));
    // The size is taken once, here, so the preview must have its own size before the editor is
    // made.
    setGeometry(preview->rect());
    // Without tracking, moves would arrive just while a button is held, and the cursor could not
    // change over a handle.
    setMouseTracking(true);
    hide();

    const QFont small = ui::sansFont(12);
    auto* bar = new QWidget(this);
    bar->setGeometry(0, 0, width(), kBarHeight);
    bar->setStyleSheet(QStringLiteral("QWidget { background: #1b2633; color: #e6edf5; }"));
    aspectCombo = new QComboBox(bar);
    aspectCombo->setObjectName(QStringLiteral("cropAspectCombo"));
    for (const CropAspect& aspect : kCropAspects)
        aspectCombo->addItem(QLatin1String(aspect.caption));
    aspectCombo->setGeometry(4, 3, 66, 22);
    aspectCombo->setFont(small);
    aspectCombo->setToolTip(QStringLiteral("The rectangle's proportion"));
    int x = 76;
    // Holds a reference to the member pointer, so the loop can store each new spin box in its
    // member.
    struct Field { QSpinBox*& spin; const char* name; const char* caption; };
    for (const Field& f : {Field{xSpin, "cropXSpin", "X"}, Field{ySpin, "cropYSpin", "Y"},
                           Field{widthSpin, "cropWidthSpin", "W"}, Field{heightSpin, "cropHeightSpin", "H"}}) {
        auto* caption = new QLabel(QLatin1String(f.caption), bar);
        caption->setFont(small);
        caption->setGeometry(x, 3, 11, 22);
        f.spin = new QSpinBox(bar);
        f.spin->setObjectName(QLatin1String(f.name));
        f.spin->setFont(small);
        f.spin->setGeometry(x + 11, 3, 64, 22);
        f.spin->setRange(0, 16384);
        // The value is reported when typing is finished, so the "1" of "120" is not checked as a
        // width of its own.
        f.spin->setKeyboardTracking(false);
        f.spin->setStyleSheet(QStringLiteral("QSpinBox { background: white; color: black; }"));
        connect(f.spin, &QSpinBox::valueChanged, this, &CropEditor::onFieldEdited);
        // An 11 pixel caption, a 64 pixel field and a gap of 4: the captions start at 76, 155, 234
        // and 313.
        x += 79;
    }
    // activated comes from the user's choice alone, so the setCurrentIndex in onFieldEdited does
    // not lead back to onAspectChosen.
    connect(aspectCombo, &QComboBox::activated, this, &CropEditor::onAspectChosen);

    // A child of the preview, not of the editor, so it stays visible while the editor is hidden.
    cropButton = new QToolButton(preview);
    cropButton->setObjectName(QStringLiteral("cropButton"));
    cropButton->setText(QStringLiteral("Crop"));
    cropButton->setCheckable(true);
    cropButton->setFont(small);
    cropButton->setToolTip(QStringLiteral("Choose the part of the picture to keep"));
    cropButton->setGeometry(preview->width() - 52, 3, 48, 22);
    cropButton->setStyleSheet(QStringLiteral(
        "QToolButton { background: #e9eef4; color: #1b2633; border: 1px solid #8ea0b4; border-radius: 3px; }"
        "QToolButton:checked { background: #1f7ae0; color: white; }"
        "QToolButton:disabled { color: #8a96a3; }"));
    cropButton->setEnabled(false);
    connect(cropButton, &QToolButton::toggled, this, &CropEditor::onCropButtonToggled);
}

void CropEditor::startVideo(int videoWidth, int videoHeight, const CropRect& crop)
{
    videoWidth_ = videoWidth;
    videoHeight_ = videoHeight;
    picture_ = QImage();
    // A crop that is inactive or does not fit this video is replaced by the whole picture.
    rect_ = crop.active() && cropProblem(crop, videoWidth, videoHeight).empty() ? crop
                                                                                   : CropRect{0, 0, videoWidth, videoHeight};
    for (QSpinBox* spin : {xSpin, ySpin, widthSpin, heightSpin}) {
        // Lowering the maximum can change the value, and the signal would make onFieldEdited judge
        // half-updated fields.
        const QSignalBlocker quiet(spin);
        // One limit serves all four fields: at 1920 x 1080 the Y field accepts 1920, and
        // cropProblem has to refuse it.
        spin->setMaximum(std::max(videoWidth, videoHeight));
    }
    showFields();
    cropButton->setEnabled(videoWidth > 0 && videoHeight > 0);
    update();
}

void CropEditor::showPicture(const FrameBitmap& frame)
{
    // The copy gives the editor its own pixels, which no longer depend on the caller's frame.
    picture_ = toQImage(frame).copy();
    if (isVisible())
        update();
}

CropRect CropEditor::crop() const
{
    if (rect_ == CropRect{0, 0, videoWidth_, videoHeight_})
        return {};
    return rect_;
}

Rect CropEditor::pictureArea() const
{
    // The box is given by its edges: 2 pixels of margin, with the top at 30 to clear the bar.
    return fitRect(videoWidth_, videoHeight_, {2, kBarHeight + 2, width() - 2, height() - 2});
}

QRect CropEditor::shownRect() const
{
    const Rect area = pictureArea();
    if (videoWidth_ <= 0 || videoHeight_ <= 0)
        return {};
    const double sx = double(area.width()) / videoWidth_, sy = double(area.height()) / videoHeight_;
    // Edges are rounded, not sizes, so the whole video fills the area exactly. With 1920 pixels
    // shown in 320, x 100 and width 100 give edges 17 and 33, where a rounded width would end at
    // 34.
    const int left = area.left + int(std::lround(rect_.x * sx)), top = area.top + int(std::lround(rect_.y * sy));
    const int right = area.left + int(std::lround((rect_.x + rect_.width) * sx));
    const int bottom = area.top + int(std::lround((rect_.y + rect_.height) * sy));
    // This QRect constructor includes both corner points, hence the -1: edges 17 and 33 cover
    // pixels 17 to 32.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CropEditor::onCropButtonToggled(bool shown)
{
    setVisible(shown);
    if (shown)
        raise();
    // Raised after the editor, which would otherwise cover the button that closes it.
    cropButton->raise();
    // Editing shows the whole picture; the preview shows the cut once done.
    emit cropChanged();
}

double CropEditor::ratio() const
{
    // An empty selection has index -1, which would become a huge size_t; it is read as the first
    // item.
    const double ratio = kCropAspects[size_t(std::max(0, aspectCombo->currentIndex()))].ratio;
    // A negative ratio in the table stands for the video's own proportion, about 1.78 for 1920 x
    // 1080.
    return ratio < 0 && videoHeight_ > 0 ? double(videoWidth_) / videoHeight_ : ratio;
}

void CropEditor::onAspectChosen(int)
{
    // A ratio of 0 fixes no proportion, so the rectangle stays as it is.
    if (ratio() > 0)
        setRect(centredCrop(ratio(), videoWidth_, videoHeight_));
}

void CropEditor::onFieldEdited()
{
    const CropRect typed{xSpin->value(), ySpin->value(), widthSpin->value(), heightSpin->value()};
    if (typed == rect_)
        return;
    const std::string problem = cropProblem(typed, videoWidth_, videoHeight_);
    if (!problem.empty()) {
        // The fields go back to the last good rectangle.
        showFields();
        // Opened after the restore because the box blocks in its own event loop, and the refused
        // numbers would stay on show meanwhile.
        QMessageBox::warning(this, QStringLiteral("Framewright"), QString::fromStdString(problem));
        return;
    }
    // Typed numbers are exact: the aspect choice lets go.
    aspectCombo->setCurrentIndex(0);
    setRect(typed);
}

void CropEditor::setRect(const CropRect& rect)
{
    // A drag too short to change a video pixel stops here, without a repaint or a signal.
    if (rect == rect_)
        return;
    rect_ = rect;
    showFields();
    update();
    emit cropChanged();
}

void CropEditor::showFields()
{
    const int values[] = {rect_.x, rect_.y, rect_.width, rect_.height};
    QSpinBox* spins[] = {xSpin, ySpin, widthSpin, heightSpin};
    for (int i = 0; i < 4; ++i) {
        // Unblocked, the first setValue would call onFieldEdited with one new number among three
        // old ones.
        const QSignalBlocker quiet(spins[i]);
        spins[i]->setValue(values[i]);
    }
}

// Finds what a press at this point would take. A side can be taken along its whole length, within
// kGrip pixels inside or outside: with the left edge at 100, x from 94 to 106 counts.
CropHandle CropEditor::handleAt(QPoint at) const
{
    const QRect r = shownRect();
    const auto near = [](int a, int b) { return std::abs(a - b) <= kGrip; };
    const bool inX = at.x() >= r.left() - kGrip && at.x() <= r.right() + kGrip;
    const bool inY = at.y() >= r.top() - kGrip && at.y() <= r.bottom() + kGrip;
    if (!inX || !inY)
        return CropHandle::None;
    const bool l = near(at.x(), r.left()), rt = near(at.x(), r.right());
    const bool t = near(at.y(), r.top()), b = near(at.y(), r.bottom());
    // Corners are tested before sides because a point near a corner is near both of its sides. In
    // a very small rectangle the top and left win.
    if (t && l) return CropHandle::TopLeft;
    if (t && rt) return CropHandle::TopRight;
    if (b && l) return CropHandle::BottomLeft;
    if (b && rt) return CropHandle::BottomRight;
    if (l) return CropHandle::Left;
    if (rt) return CropHandle::Right;
    if (t) return CropHandle::Top;
    if (b) return CropHandle::Bottom;
    return r.contains(at) ? CropHandle::Move : CropHandle::None;
}

void CropEditor::mousePressEvent(QMouseEvent* event)
{
    held_ = event->button() == Qt::LeftButton ? handleAt(event->position().toPoint()) : CropHandle::None;
    pressedAt_ = event->position().toPoint();
    // The rectangle at the press stays fixed as the starting point for the whole drag.
    pressedRect_ = rect_;
}

void CropEditor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (held_ == CropHandle::None) {
        switch (handleAt(at)) {
        case CropHandle::Move: setCursor(Qt::SizeAllCursor); break;
        case CropHandle::Left: case CropHandle::Right: setCursor(Qt::SizeHorCursor); break;
        case CropHandle::Top: case CropHandle::Bottom: setCursor(Qt::SizeVerCursor); break;
        case CropHandle::TopLeft: case CropHandle::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
        case CropHandle::TopRight: case CropHandle::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
        case CropHandle::None: unsetCursor(); break;
        }
        return;
    }
    const Rect area = pictureArea();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Screen pixels to the video's: the drag is exact at any preview scale.
    const int dx = int(std::lround(double(at.x() - pressedAt_.x()) * videoWidth_ / area.width()));
    // In an area 180 high showing 1080 rows, 10 screen pixels become 60 video pixels.
    const int dy = int(std::lround(double(at.y() - pressedAt_.y()) * videoHeight_ / area.height()));
    // Each move applies the full offset to the rectangle at the press, so rounding does not add up
    // from one event to the next.
    setRect(dragCrop(pressedRect_, held_, dx, dy, ratio(), videoWidth_, videoHeight_));
}

void CropEditor::mouseReleaseEvent(QMouseEvent*) { held_ = CropHandle::None; }

void CropEditor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const Rect area = pictureArea();
    const QRect target(area.left, area.top, area.width(), area.height());
    if (!picture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    }
    // What is cut away is dimmed; the rectangle and its handles stand out.
    const QRect kept = shownRect();
    // The picture's area minus the kept part, used as a clip so that one translucent fill dims
    // just what is cut away.
    QRegion outside(target);
    outside -= QRegion(kept);
    p.setClipRegion(outside);
    p.fillRect(target, QColor(0, 0, 0, 150));
    // The clip must be lifted here, or the frame and the inner parts of the handles would not be
    // drawn.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kept);
    p.setPen(QPen(QColor(20, 30, 45), 1));
    p.setBrush(QColor(255, 255, 255));
    const int xs[] = {kept.left(), kept.center().x(), kept.right()};
    const int ys[] = {kept.top(), kept.center().y(), kept.bottom()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                p.drawRect(xs[i] - kHandle / 2, ys[j] - kHandle / 2, kHandle, kHandle);
}

}  // namespace fw
