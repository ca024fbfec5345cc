/*
 * Paints a push button from a four-face strip and fades it between the normal and hover faces as
 * the pointer enters and leaves. Faces and caption are composed on surface_, which paintEvent then
 * copies to the screen. Crossing the button's edge sets the fade direction and starts timer_,
 * whose ticks run fadeStep until level_ passes either end of 0..255. Copying a face overwrites the
 * caption, so drawCaption has to follow it.
 */
#include "ui/SkinButton.h"

#include "ui/Fonts.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cstdint>

namespace fw::ui {

namespace {

// Products (level * difference) >> 8 for every level 0..255 and difference
// -255..255, so a fade step needs no multiplication per byte. The table never
// changes, so all buttons share one.
using BlendTable = std::array<std::array<std::int32_t, 511>, 256>;

// Filled once, on the first call. The shift rounds down, so at level 10 a difference of -1 gives
// -10 >> 8 = -1, while +1 gives 0.
const BlendTable& blendTable()
{
    static const BlendTable table = [] {
        BlendTable t{};
        for (int level = 0; level < 256; ++level)
            for (int d = -255; d <= 255; ++d)
                t[level][d + 255] = (level * d) >> 8;
        return t;
    }();
    return table;
}

constexpr int kFadeStep = 10;
constexpr int kCaptionOffset = 20;  // captions sit left of true centre
constexpr int kCaptionTop = 9;

} // namespace

// `level` indexes the table unchecked, so it must lie in 0..255. With n = 100, v = 200 and level
// 128 the table gives 12800 >> 8 = 50, and the byte becomes 150.
void blendFaces(QImage& work, const QImage& hover, int level)
{
    const auto& row = blendTable()[level];
    // Counted from the width, not the line length, so padding at the end of a scan line is left
    // out.
    const int bytes = hover.width() * 3;
    for (int y = 0; y < hover.height(); ++y) {
        std::uint8_t* n = work.scanLine(y);
        const std::uint8_t* v = hover.constScanLine(y);
        for (int x = 0; x < bytes; ++x)
            n[x] = static_cast<std::uint8_t>(n[x] + row[v[x] - n[x] + 255]);
    }
}

SkinButton::SkinButton(QWidget* owner, const char* name, QPoint at, const QImage& strip) : SkinButton(owner)
{
    setObjectName(QLatin1String(name));
    setPicture(strip);
    move(at);
}

SkinButton::SkinButton(QWidget* owner) : MouseControl(owner)
{
    work_ = QImage(1, 1, QImage::Format_RGB888);
    hover_ = QImage(1, 1, QImage::Format_RGB888);
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &SkinButton::fadeStep);
    resize(105, 105);
    // Fills the shared table now rather than during the first fade tick.
    blendTable();
}

void SkinButton::setPicture(const Picture& picture)
{
    picture_ = picture;
    rendered_ = picture_.isBitmap() ? QImage() : picture_.toImage();
    // A strip with a size also turns the fade on, so setAnimated(false) has to come after this
    // call. A 336 x 84 strip makes the button 84 x 84.
    if (picture_.width() > 0 && picture_.height() > 0) {
        resize(picture_.width() / 4, picture_.height());
        animated_ = true;
    }
    showRestingFace();
}

void SkinButton::setText(const QString& text)
{
    text_ = text;
    showRestingFace();
}

void SkinButton::setTextColour(const QColor& colour)
{
    textColour_ = colour;
    showRestingFace();
}

QImage& SkinButton::pictureCanvas()
{
    QImage& bitmap = picture_.bitmapForEditing(size());
    // Drops the pixels converted earlier, which would not follow edits to the bitmap.
    rendered_ = QImage();
    return bitmap;
}

void SkinButton::showRestingFace()
{
    // A hidden button is left alone; showEvent comes back here once it appears.
    if (isHidden())
        return;
    showFace(isEnabled() ? Normal : Disabled);
    drawCaption();
}

const QImage& SkinButton::strip() const
{
    if (const QImage* bitmap = picture_.bitmap())
        return *bitmap;
    return rendered_;
}

void SkinButton::copyFace(Face face, QImage& target) const
{
    const QImage& strip = this->strip();
    const int w = strip.width() / 4;
    const int h = strip.height();
    // A null strip, or one under four pixels wide, leaves the target as it was.
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(&target);
    // Source mode replaces the target's pixels outright, so the previous face cannot show through
    // transparent parts.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), strip, QRect(face * w, 0, w, h));
}

void SkinButton::showFace(Face face)
{
    fitSurface();
    copyFace(face, surface_);
    update();
}

void SkinButton::drawCaption()
{
    if (text_.isEmpty())
        return;
    fitSurface();
    QPainter painter(&surface_);
    const QFont font = sansFont(18, true);
    painter.setFont(font);
    painter.setPen(textColour_);
    const QFontMetrics metrics(font);
    // A button 200 wide with a caption 60 wide gives 100 - 30 - 20 = 50.
    const int x = width() / 2 - metrics.horizontalAdvance(text_) / 2 - kCaptionOffset;
    painter.drawText(x, kCaptionTop + metrics.ascent(), text_);
    update();
}

void SkinButton::stopFade()
{
    // level_ is kept; callers that need a certain level set it themselves.
    timer_.stop();
    fadingIn_ = false;
    fadingOut_ = false;
}

// Each tick starts again from the plain normal face, so rounding does not build up from step to
// step. A fade in from 0 blends at 0, 10 .. 250, and the next value, 260, ends it on the hover
// face.
void SkinButton::fadeStep()
{
    const QSize size = this->size();
    if (work_.size() != size) {
        work_ = QImage(size, QImage::Format_RGB888);
        hover_ = QImage(size, QImage::Format_RGB888);
    }
    work_.fill(Qt::black);
    hover_.fill(Qt::black);
    copyFace(Normal, work_);
    copyFace(Hover, hover_);
    if (fadingIn_ || fadingOut_) {
        blendFaces(work_, hover_, level_);
        fitSurface();
        QPainter(&surface_).drawImage(0, 0, work_);
        drawCaption();
        update();
        level_ += fadingIn_ ? kFadeStep : -kFadeStep;
    }
    // Must be caught before the next tick blends with this level. A fade out from 255 runs 255,
    // 245 .. 5, and then -5 ends it on the normal face.
    if (level_ < 0 || level_ > 255) {
        if (fadingIn_) {
            level_ = 255;
            showFace(Hover);
        } else if (fadingOut_) {
            level_ = 0;
            showFace(Normal);
        }
        drawCaption();
        stopFade();
    }
}

void SkinButton::pointerCrossed(bool entered)
{
    if (animated_ && isEnabled()) {
        // level_ is not reset, so a pointer that turns back mid-fade reverses it from the current
        // blend.
        fadingIn_ = entered;
        fadingOut_ = !entered;
        timer_.start();
    } else if (isEnabled()) {
        showFace(entered ? Hover : Normal);
    }
    drawCaption();
}

void SkinButton::enterEvent(QEnterEvent* event)
{
    pointerCrossed(true);
    MouseControl::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent* event)
{
    pointerCrossed(false);
    MouseControl::leaveEvent(event);
}

void SkinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        stopFade();
        // After the release, a leaving pointer then fades out from the full hover face.
        level_ = 255;
        showFace(Pressed);
        drawCaption();
    }
    MouseControl::mousePressEvent(event);
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        stopFade();
        showFace(Hover);
        drawCaption();
    }
    MouseControl::mouseReleaseEvent(event);
}

void SkinButton::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, surface_);
}

void SkinButton::resizeEvent(QResizeEvent*) { fitSurface(); }

void SkinButton::fitSurface()
{
    // Qt defers resize events of hidden widgets, so faces may be drawn first.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (surface_.size() == size)
        return;
    QImage resized(size, QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    // Old pixels stay at the top left; any added area is transparent until a face is drawn.
    if (!surface_.isNull())
        QPainter(&resized).drawImage(0, 0, surface_);
    surface_ = resized;
}

void SkinButton::showEvent(QShowEvent*) { showRestingFace(); }

void SkinButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        showRestingFace();
    QWidget::changeEvent(event);
}

} // namespace fw::ui
