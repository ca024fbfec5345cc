#pragma once
#include <QImage>
#include <QPicture>
#include <stdexcept>
#include <variant>

namespace fw::ui {

// Raised when a caller asks to draw into a picture that holds no bitmap.
class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The graphic a button or image control shows: nothing yet, a bitmap, or a
// recorded vector drawing (which has a size but no pixels to edit in place).
class Picture {
public:
    Picture() = default;
    Picture(const QImage& bitmap) : graphic_(bitmap) {}
    Picture(const QPicture& drawing) : graphic_(drawing) {}

    bool empty() const { return std::holds_alternative<std::monostate>(graphic_); }
    bool isBitmap() const { return std::holds_alternative<QImage>(graphic_); }
    int width() const;
    int height() const;

    const QImage* bitmap() const { return std::get_if<QImage>(&graphic_); }

    // Pixels of the graphic (a vector drawing is rendered); null when empty.
    QImage toImage() const;

    // The bitmap itself, for drawing in place; creates a white bitmap of the
    // given size when the picture is empty, throws InvalidOperation when the
    // picture holds another kind of graphic.
    QImage& bitmapForEditing(QSize sizeIfEmpty);

private:
    std::variant<std::monostate, QImage, QPicture> graphic_;
};

} // namespace fw::ui
