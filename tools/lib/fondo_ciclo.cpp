#include "fondo_ciclo.h"

#include "gen_legible.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chk {

namespace {

// Mean colour step between two rows, over every `every`-th of their w pixels.
double paso(const uint8_t *a, const uint8_t *b, int w, int every, const uint8_t *pal) {
    double s = 0;
    int n = 0;
    for (int x = 0; x < w; x += every, n++)
        for (int q = 0; q < 3; q++) s += std::abs(pal[a[x] * 3 + q] - pal[b[x] * 3 + q]);
    return n ? s / (3.0 * n) : 0;
}

// Mean and spread (standard deviation over mean) of the luminance of rows [y0, y1).
void textura(const std::vector<double> &lum, int w, int y0, int y1, double *mean, double *spread) {
    double s = 0, s2 = 0;
    size_t n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < w; x++, n++) {
            double v = lum[size_t(y) * w + x];
            s += v;
            s2 += v * v;
        }
    *mean = n ? s / double(n) : 0;
    double var = n ? std::max(0.0, s2 / double(n) - *mean * *mean) : 0;
    *spread = *mean > 0 ? std::sqrt(var) / *mean : 0;
}

} // namespace

Corte corte(int w, int h, const uint8_t *px, const uint8_t *pal, const Modo &m) {
    Corte c;
    const int rows = h / m.every; // the mode's picture
    if (w <= 0 || rows < m.ymax + m.scroll) return c;
    auto fila = [&](int y) { return px + size_t(y) * m.every * w; };
    auto step = [&](int a, int b) { return paso(fila(a), fila(b), w, m.every, pal); };
    std::vector<double> pasos;
    for (int y = 0; y + 1 < rows; y++) pasos.push_back(step(y, y + 1));
    c.neighbours = percentile(pasos, 0.9);
    c.wrap = 1e9;
    for (int s = 0; s <= m.scroll; s++) {
        std::vector<double> d;
        for (int k = 0; k + s < m.ymax; k++) d.push_back(step(rows - m.ymax + k + s, k));
        c.wrap = std::min(c.wrap, percentile(d, 0.9));
    }
    return c;
}

Ciclo ciclo_fondo(int w, int h, const uint8_t *px, const uint8_t *pal) {
    Ciclo c;
    if (w <= 0 || h < 1200) return c;
    for (size_t i = 0; i < std::size(kModos); i++) c.modes[i] = corte(w, h, px, pal, kModos[i]);

    std::vector<double> lum(size_t(w) * h);
    for (size_t i = 0; i < lum.size(); i++) lum[i] = luminance(pal, px[i]);
    double dusk, day, unused;
    textura(lum, w, 40, 400, &dusk, &c.dusk_texture);
    textura(lum, w, h / 2 - 300, h / 2 + 300, &unused, &c.day_texture);
    // Each row's luminance without its darkest and brightest fifths (what most
    // of it shows, not a planet or a lamp), averaged over 180 rows, about a town
    // block, so that what the ground holds weighs little against its light; the
    // dusk's level is their mean over the statistics' rows, the day's their
    // median over the middle of the picture. A hard edge
    // measures 144 rows at most.
    std::vector<double> filas(static_cast<size_t>(h)), medias(static_cast<size_t>(h));
    for (int y = 0; y < h; y++) {
        std::vector<double> v(lum.begin() + long(y) * w, lum.begin() + long(y + 1) * w);
        std::sort(v.begin(), v.end());
        double s = 0;
        for (size_t i = v.size() / 5; i < v.size() * 4 / 5; i++) s += v[i];
        filas[size_t(y)] = s / double(v.size() * 4 / 5 - v.size() / 5);
    }
    for (int y = 0; y < h; y++) {
        double s = 0;
        int n = 0;
        for (int j = std::max(0, y - 90); j < std::min(h, y + 90); j++, n++) s += filas[size_t(j)];
        medias[size_t(y)] = s / n;
    }
    dusk = 0;
    for (int y = 40; y < 400; y++) dusk += filas[size_t(y)] / 360;
    day = percentile(std::vector<double>(medias.begin() + h / 3, medias.end() - h / 3), 0.5);
    // From the dusk down: the last row still within 10% of the dusk's level and
    // the first that comes within 10% of the day's.
    int y10 = 400, y90 = h;
    for (int y = 400; y < h && y90 == h; y++) {
        double f = (medias[size_t(y)] - dusk) / (day - dusk);
        if (f <= 0.1) y10 = y;
        if (f >= 0.9) y90 = y;
    }
    c.ramp = day > dusk * 1.25 ? y90 - y10 : -1;
    return c;
}

std::vector<std::string> juzga_ciclo(const std::string &stage, const Ciclo &c) {
    std::printf("ground %-6s", stage.c_str());
    for (size_t i = 0; i < std::size(kModos); i++)
        std::printf("  %s wrap %4.1f (neighbours %4.1f)", kModos[i].name, c.modes[i].wrap,
                    c.modes[i].neighbours);
    std::printf("  dusk ramp %4d rows  texture dusk %.2f day %.2f\n", c.ramp, c.dusk_texture,
                c.day_texture);
    std::vector<std::string> out;
    char b[200];
    for (size_t i = 0; i < std::size(kModos); i++)
        if (const Corte &k = c.modes[i]; k.wrap > k.neighbours) {
            std::snprintf(b, sizeof b,
                          "a cut in %s where the background starts again: 90%% of the rows "
                          "across it differ by under %.1f, of neighbouring rows by under %.1f",
                          kModos[i].name, k.wrap, k.neighbours);
            out.push_back(b);
        }
    if (c.ramp >= 0 && c.ramp < kMinRamp) {
        std::snprintf(b, sizeof b, "the light moves into the dusk over %d rows, needs %d", c.ramp,
                      kMinRamp);
        out.push_back(b);
    }
    if (c.dusk_texture < kMinTextureShare * c.day_texture) {
        std::snprintf(b, sizeof b,
                      "the dusk is flat: its luminance spreads %.2f of its mean, the "
                      "day's %.2f",
                      c.dusk_texture, c.day_texture);
        out.push_back(b);
    }
    return out;
}

} // namespace chk
