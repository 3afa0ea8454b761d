// Silhouettes of pictures, compared shape against shape: each one scaled to the
// same square box, two silhouettes overlap by the share of their union that
// both cover.
#pragma once

#include <cstdint>
#include <vector>

namespace silueta {

struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> on; // w*h, 1 where the picture is not transparent
};

// Intersection over union of the two silhouettes, each scaled to box x box.
// 0 when either is empty.
double overlap(const Mask &a, const Mask &b, int box = 128);

} // namespace silueta
