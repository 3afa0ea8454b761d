/*
 * Turns palette components of 0 to 63 into sRGB-linearised relative luminance, and builds contrast
 * ratios, sprite edge and core medians and band contrasts from it.
 */
#include "gen_legible.h"

#include <algorithm>
#include <cmath>

namespace chk {

namespace {

double linear(int v) {
    double c = v / 63.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(int r, int g, int b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double luminance(const uint8_t *pal, int i) {
    return luminance(pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
}

double contrast(double a, double b) {
    if (a < b) std::swap(a, b);
    return (a + 0.05) / (b + 0.05);
}

// Picks the nearest rank, rounded. For five values and q = 0.9, k = round(3.6) = 4, which is the
// largest value. Only the by-value copy is reordered.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    size_t k = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

double band_contrast(double edge, double core, double lo, double hi) {
    auto best = [&](double l) { return std::max(contrast(edge, l), contrast(core, l)); };
    // Each end of the band takes the better of edge and core, and the result is the worse of the
    // two ends.
    return std::min(best(lo), best(hi));
}

Sprite sprite_figures(int w, int h, const uint8_t *px, const uint8_t *pal) {
    std::vector<double> edge, core;
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[y * w + x]; };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int c = at(x, y);
            if (!c) continue;
            // Four-neighbour test in which outside the picture counts as transparent, so pixels on
            // the border are always edge.
            bool rim = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
            (rim ? edge : core).push_back(luminance(pal, c));
        }
    Sprite s;
    s.pixels = int(edge.size() + core.size());
    s.edge = percentile(edge, 0.5);
    s.core = core.empty() ? s.edge : percentile(core, 0.5);
    return s;
}

double dac_error(const uint8_t *pal, int i, double r, double g, double b) {
    return std::max(
        {std::abs(pal[i * 3] - r), std::abs(pal[i * 3 + 1] - g), std::abs(pal[i * 3 + 2] - b)});
}

} // namespace chk
