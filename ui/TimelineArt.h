#pragma once
#include <QImage>

// The timeline's artwork: the seek bar's groove and fill, the two range
// markers and the range strip. Each picture is drawn at the screen's pixel
// ratio so the thin shapes stay sharp on high-density displays.
namespace fw::ui::skin {

// The seek bar's background: 219 x 15, a groove whose fillable part runs
// from x = 6 to x = 213.
QImage seekBarBackground(qreal pixelRatio);
// One 1 x 15 column of the progress fill, transparent above and below the groove.
QImage seekBarFill(qreal pixelRatio);
// A range marker, 11 x 18, pointing down at the seek bar from its column 5.
QImage rangeMarker(bool start, qreal pixelRatio);
// The range strip's picture, stretched between the markers: 4 pixels high.
QImage rangeStrip(qreal pixelRatio);

} // namespace fw::ui::skin
