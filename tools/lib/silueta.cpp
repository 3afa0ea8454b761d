/*
 * Compares two silhouettes by intersection over union after each is scaled, nearest pixel, to the
 * same square box.
 */
#include "silueta.h"

#include <cstddef>

namespace silueta {

namespace {

std::vector<uint8_t> scaled(const Mask &m, int box) {
    std::vector<uint8_t> s(size_t(box) * size_t(box), 0);
    for (int y = 0; y < box; y++)
        for (int x = 0; x < box; x++) {
            // Reads the source pixel under each cell's centre, which keeps indices in range: with
            // w = 64 and box = 128, x = 0 reads column 0 and x = 127 reads column 63.
            int sx = int((x + 0.5) * m.w / box), sy = int((y + 0.5) * m.h / box);
            s[size_t(y) * size_t(box) + size_t(x)] = m.on[size_t(sy) * size_t(m.w) + size_t(sx)];
        }
    return s;
}

} // namespace

double overlap(const Mask &a, const Mask &b, int box) {
    if (a.on.empty() || b.on.empty() || box < 1) return 0;
    std::vector<uint8_t> sa = scaled(a, box), sb = scaled(b, box);
    long both = 0, any = 0;
    for (size_t i = 0; i < sa.size(); i++) {
        both += sa[i] && sb[i];
        any += sa[i] || sb[i];
    }
    return any ? double(both) / double(any) : 0;
}

} // namespace silueta
