// Where the picture goes in the window, for each way of scaling it.
#pragma once

namespace plat {

enum class Scaling { Smooth, Integer, Nearest };

struct Area {
    int x, y, w, h;
    bool operator==(const Area &) const = default;
};

struct ScaleLayout {
    Area picture; // the largest 4:3 area of the window, centred
    // Whole factors of the nearest enlargement: the largest that fit in the
    // picture area, at least 1.
    int kx, ky;
    Area integer; // the source enlarged by kx, ky, centred: the rest is border
                  // (the picture area when the source does not fit at all)
};

// A source picture of src_w x src_h shown as 4:3 in a window of out_w x out_h.
ScaleLayout scale_layout(int out_w, int out_h, int src_w, int src_h);

} // namespace plat
