// The platform's own scaler: the emulated screen drawn straight into a window's
// 32-bit pixels (8-bit channels), converted and scaled in one pass, each window
// pixel written once. It gives the same picture as the GPU path in every mode.
#pragma once

#include "platform/scaling.h"

#include <cstdint>
#include <vector>

namespace plat {

// For each column (or row) of the drawn area: the two source pixels it takes its
// colour from and the weight of the second, in 1/256 (0 when it takes one pixel).
struct ScaleTaps {
    std::vector<int> a, b;
    std::vector<uint16_t> w;
};

struct ScalePlan {
    int out_w = 0, out_h = 0, src_w = 0, src_h = 0;
    Area area{};           // window pixels that show the picture; the rest is black
    bool filtered = false; // smooth with its filter step: the weights count
    ScaleTaps cols, rows;
    std::vector<uint32_t> line[2];   // filtered source rows kept while drawing
    std::vector<uint16_t> col_bytes; // the columns' weights, one for each byte of a pixel
    std::vector<uint32_t> pixels;    // a source row in window pixels, and its two taps
    int line_of[2] = {-1, -1};
};

// The tables for one mode, window size and source size. As on the GPU: nearest
// fills the 4:3 area sampling at pixel centres; integer shows the whole-factor
// enlargement; smooth filters that enlargement linearly to the 4:3 area (a plain
// nearest picture when its width already fills it).
ScalePlan plan_scale(Scaling mode, int out_w, int out_h, int src_w, int src_h);

struct RowSpan {
    int first = 0, end = 0; // window rows [first, end); empty when equal
};

// Draws into dst (pitch in pixels). Source rows whose `changed` entry is 0 are
// taken as what the last draw with this plan had, and window rows that depend on
// them alone are left as they are; a null `changed` draws all, borders included.
// Returns the window rows written. lut maps an index to its window pixel.
RowSpan scale_indexed(ScalePlan &p, const uint8_t *src, int src_pitch, const uint32_t lut[256],
                      uint32_t *dst, int dst_pitch, const uint8_t *changed);
// The same from 32-bit pixels already in the window's format.
RowSpan scale_pixels(ScalePlan &p, const uint32_t *src, int src_pitch, uint32_t *dst, int dst_pitch,
                     const uint8_t *changed);

} // namespace plat
