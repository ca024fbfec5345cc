/*
 * Centres a picture in a target: the tighter axis is filled and the other gets two equal bars.
 */
#include "app/core/FitRect.h"

#include "app/core/Rounding.h"

namespace fw {

Rect fitRect(int pictureWidth, int pictureHeight, const Rect& target)
{
    const int tw = target.width(), th = target.height();
    if (pictureWidth <= 0 || pictureHeight <= 0 || tw <= 0 || th <= 0)
        return target;  // nothing to fit: no ratio to keep
    const double kx = double(pictureWidth) / tw, ky = double(pictureHeight) / th;
    Rect r = target;
    // A 200x100 picture in a 100x100 target has kx 2 and ky 1: its scaled height is 50, so each
    // bar is 25.
    if (kx >= ky) {
        const int c = int(roundHalfEven((th - pictureHeight / kx) / 2));
        r.top += c;
        r.bottom -= c;
    } else {
        const int c = int(roundHalfEven((tw - pictureWidth / ky) / 2));
        r.left += c;
        r.right -= c;
    }
    return r;
}

}  // namespace fw
