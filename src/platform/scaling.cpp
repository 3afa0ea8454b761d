// Scale computations of the window's picture.
#include "platform/scaling.h"

#include <algorithm>

namespace plat {

ScaleLayout scale_layout(int out_w, int out_h, int src_w, int src_h) {
    ScaleLayout l{};
    int w = out_w, h = out_w * 3 / 4;
    if (h > out_h) {
        h = out_h;
        w = out_h * 4 / 3;
    }
    l.picture = Area{(out_w - w) / 2, (out_h - h) / 2, w, h};
    l.kx = src_w > 0 ? std::max(1, w / src_w) : 1;
    l.ky = src_h > 0 ? std::max(1, h / src_h) : 1;
    int iw = src_w * l.kx, ih = src_h * l.ky;
    if (iw > w || ih > h) {
        // a window smaller than the source: no whole factor fits, shrink to the area
        l.integer = l.picture;
    } else {
        l.integer = Area{(out_w - iw) / 2, (out_h - ih) / 2, iw, ih};
    }
    return l;
}

} // namespace plat
