/*
 * Draws a button into an off-screen surface and animates its hover state. Mouse, show and enable
 * events choose a face, which is cut from the picture strip and put on surface_; paintEvent just
 * copies that surface to the widget. For a fade, pointerCrossed sets the direction and starts the
 * timer, and each tick mixes two faces at level_ until the level leaves 0..255. A new face covers
 * the old caption, so drawCaption has to run after it.
 */
#include "ui/VekButton.h"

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

const BlendTable& blendTable()
{
    // Built on the first call and kept. Column d + 255 holds difference d, so -255 lands at index
    // 0. The shift rounds down: level 128 with d = -100 gives -50, but level 10 with d = -1
    // already gives -1. Level 255 with d = 255 gives 254, just short of the full difference.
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

void blendFaces(QImage& work, const QImage& hover, int level)
{
    // The level is an unchecked index and must lie in 0..255; FadeStep puts it back in that range
    // before the next blend.
    const auto& row = blendTable()[level];
    const int bytes = hover.width() * 3;
    for (int y = 0; y < hover.height(); ++y) {
        std::uint8_t* n = work.scanLine(y);
        const std::uint8_t* v = hover.constScanLine(y);
        // The sum stays between the two input bytes, so the cast cannot wrap: 200 towards 100 at
        // level 128 is 200 - 50 = 150.
        for (int x = 0; x < bytes; ++x)
            n[x] = static_cast<std::uint8_t>(n[x] + row[v[x] - n[x] + 255]);
    }
}

TVekButton::TVekButton(QWidget* owner, const char* name, QPoint at, const QImage& strip) : TVekButton(owner)
{
    setObjectName(QLatin1String(name));
    setPicture(strip);
    move(at);
}

TVekButton::TVekButton(QWidget* owner) : TMouseControl(owner)
{
    // Placeholders only; FadeStep replaces both images when their size differs from the button's.
    work_ = QImage(1, 1, QImage::Format_RGB888);
    hover_ = QImage(1, 1, QImage::Format_RGB888);
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &TVekButton::FadeStep);
    resize(105, 105);
    // Builds the shared table now, so the first fade step does not have to.
    blendTable();
}

// The button takes the size of one face, so a strip 420 wide gives a button 105 wide. A picture
// with a size also turns Ani_ on; setAni(false) must therefore come after this call to last.
void TVekButton::setPicture(const Picture& picture)
{
    Picture_ = picture;
    rendered_ = Picture_.isBitmap() ? QImage() : Picture_.toImage();
    if (Picture_.width() > 0 && Picture_.height() > 0) {
        resize(Picture_.width() / 4, Picture_.height());
        Ani_ = true;
    }
    Paint();
}

void TVekButton::setMYText(const QString& text)
{
    MYText_ = text;
    Paint();
}

void TVekButton::setMYTextColor(const QColor& colour)
{
    MYTextColor_ = colour;
    Paint();
}

QImage& TVekButton::PictureCanvas()
{
    QImage& bitmap = Picture_.bitmapForEditing(size());
    // Drops the cached rendering, so strip() cannot return pixels from before the edit.
    rendered_ = QImage();
    return bitmap;
}

void TVekButton::Paint()
{
    // Nothing is lost by skipping a hidden button, as showEvent calls Paint again.
    if (isHidden())
        return;
    showFace(isEnabled() ? Normal : Disabled);
    drawCaption();
}

const QImage& TVekButton::strip() const
{
    if (const QImage* bitmap = Picture_.bitmap())
        return *bitmap;
    return rendered_;
}

// The face number selects the column: with a strip 420 wide, Pressed (2) starts at x = 210. An
// empty strip leaves the target as it was.
void TVekButton::copyFace(Face face, QImage& target) const
{
    const QImage& strip = this->strip();
    const int w = strip.width() / 4;
    const int h = strip.height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(&target);
    // Source mode replaces the alpha too; with normal blending the previous face would show
    // through transparent parts.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), strip, QRect(face * w, 0, w, h));
}

void TVekButton::showFace(Face face)
{
    fitSurface();
    copyFace(face, surface_);
    update();
}

void TVekButton::drawCaption()
{
    if (MYText_.isEmpty())
        return;
    fitSurface();
    QPainter painter(&surface_);
    const QFont font = sansFont(18, true);
    painter.setFont(font);
    painter.setPen(MYTextColor_);
    const QFontMetrics metrics(font);
    // A caption 40 wide on a button 105 wide starts at 52 - 20 - 20 = 12.
    const int x = width() / 2 - metrics.horizontalAdvance(MYText_) / 2 - kCaptionOffset;
    // drawText expects the baseline, so the ascent is added to put the top of the text at
    // kCaptionTop.
    painter.drawText(x, kCaptionTop + metrics.ascent(), MYText_);
    update();
}

void TVekButton::stopFade()
{
    timer_.stop();
    fadingIn_ = false;
    fadingOut_ = false;
}

// A fade in from 0 draws levels 0, 10, up to 250; the level then becomes 260, and the same tick
// sets it to 255 and shows the true hover face, which blending alone would not quite reach. A fade
// out from 255 ends at 5, then -5, and settles at 0.
void TVekButton::FadeStep()
{
    const QSize size = this->size();
    if (work_.size() != size) {
        work_ = QImage(size, QImage::Format_RGB888);
        hover_ = QImage(size, QImage::Format_RGB888);
    }
    // Both images are rebuilt on each tick because the blend overwrites work_. The fill matters
    // where the strip does not cover the button, since a new QImage has undefined pixels.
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

// level_ is kept when the direction changes, so a pointer that leaves halfway fades back from the
// level reached, without a jump.
void TVekButton::pointerCrossed(bool entered)
{
    if (Ani_ && isEnabled()) {
        fadingIn_ = entered;
        fadingOut_ = !entered;
        timer_.start();
    } else if (isEnabled()) {
        showFace(entered ? Hover : Normal);
    }
    drawCaption();
}

void TVekButton::enterEvent(QEnterEvent* event)
{
    pointerCrossed(true);
    TMouseControl::enterEvent(event);
}

void TVekButton::leaveEvent(QEvent* event)
{
    pointerCrossed(false);
    TMouseControl::leaveEvent(event);
}

void TVekButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        stopFade();
        // The pressed face counts as fully hovered, so a later leave fades out from the hover end.
        level_ = 255;
        showFace(Pressed);
        drawCaption();
    }
    TMouseControl::mousePressEvent(event);
}

void TVekButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        stopFade();
        showFace(Hover);
        drawCaption();
    }
    TMouseControl::mouseReleaseEvent(event);
}

void TVekButton::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, surface_);
}

void TVekButton::resizeEvent(QResizeEvent*) { fitSurface(); }

// Drawing code calls this before touching surface_. Old pixels stay at the top left and any new
// area is transparent.
void TVekButton::fitSurface()
{
    // Qt defers resize events of hidden widgets, so faces may be drawn first.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (surface_.size() == size)
        return;
    QImage resized(size, QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    if (!surface_.isNull())
        QPainter(&resized).drawImage(0, 0, surface_);
    surface_ = resized;
}

void TVekButton::showEvent(QShowEvent*) { Paint(); }

void TVekButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        Paint();
    QWidget::changeEvent(event);
}

} // namespace fw::ui
