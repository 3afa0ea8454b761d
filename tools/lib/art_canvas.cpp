/*
 * Drawing helpers for 8-bit indexed images: value noise and its octave sums, ordered dithering,
 * rectangles, thick lines, filled ellipses and polygons, shaded spheres, outlines, copying,
 * mirroring, rotation and a built-in bitmap font. Index 0 means empty; blit, outline and
 * text_fancy treat it as transparent. Shaded shapes pick the colour index as ramp * 16 plus a
 * dithered level held between lo and hi.
 */
#include "art_canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Only the low 8 bits of x and y enter the hash, so lattice values, and with them noise, repeat
// every 256 cells on each axis.
uint32_t hash3(int x, int y, int seed) {
    uint32_t h = uint32_t(x & 255) * 374761393u + uint32_t(y & 255) * 668265263u +
                 uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The low 16 bits scaled to the range 0 to 1.
float lattice(int x, int y, int seed) {
    return float(hash3(x, y, seed) & 0xFFFF) / 65535.0f;
}

// Smoothstep: a slope of zero at 0 and 1 lets neighbouring cells join without creases.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}

} // namespace

// Bilinear blend of the four corner values, weighted by the smoothed fractions. floor keeps
// negative inputs in the right cell: x = -0.25 gives ix = -1 and a raw fraction of 0.75.
float noise(float x, float y, int seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = smooth(x - fx), ty = smooth(y - fy);
    float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, int seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += amp * noise(x, y, seed + o * 31);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Returns floor(l) or floor(l) + 1, depending on whether the fraction times 16 beats the 4x4 Bayer
// threshold. For l = 3.5 the value is 8, so the cells with thresholds 0 to 7, half of them, round
// up to 4.
int dither(float l, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    float base = std::floor(l);
    float frac = l - base;
    // Pairs of pixels share a threshold so the pattern survives halving.
    int t = bayer[(y >> 1) & 3][(x >> 1) & 3];
    return int(base) + (frac * 16.0f > float(t) + 0.5f ? 1 : 0);
}

// Corners are inclusive and clipped to the image, and pixels are written straight into px. With x0
// > x1 or y0 > y1 nothing is drawn.
void fill_rect(Img &im, int x0, int y0, int x1, int y1, uint8_t c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, im.w - 1);
    y1 = std::min(y1, im.h - 1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) im.px[size_t(y) * im.w + x] = c;
}

// Four edges with inclusive corners, drawn at line's default thickness.
void frame_rect(Img &im, int x0, int y0, int x1, int y1, uint8_t c) {
    line(im, x0, y0, x1, y0, c);
    line(im, x0, y1, x1, y1, c);
    line(im, x0, y0, x0, y1, c);
    line(im, x1, y0, x1, y1, c);
}

// Bresenham's integer stepping: err tracks both axes, so each step moves in x, in y or in both.
// Every point stamps a square from r0 to r1: thickness 3 covers -1 to 1, while 2 covers 0 to 1 and
// so leans right and down.
void line(Img &im, int x0, int y0, int x1, int y1, uint8_t c, int thick) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int r0 = -(thick - 1) / 2, r1 = thick / 2;
    for (;;) {
        for (int a = r0; a <= r1; a++)
            for (int b = r0; b <= r1; b++) im.set(x0 + a, y0 + b, c);
        // The end point is stamped before this stop test, so both ends are drawn.
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void disc(Img &im, float cx, float cy, float r, uint8_t c) {
    ellipse_fill(im, cx, cy, r, r, c);
}

// A pixel is filled when its centre lies inside the ellipse, tested over the rounded-out bounding
// box. A radius of zero or less draws nothing; disc is the case rx = ry.
void ellipse_fill(Img &im, float cx, float cy, float rx, float ry, uint8_t c) {
    if (rx <= 0 || ry <= 0) return;
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            if (u * u + v * v <= 1.0f) im.set(x, y, c);
        }
}

// Even-odd scanline fill of x,y pairs, where the last point joins back to the first. Fewer than
// three points draws nothing, and rows are clipped to the image.
void polygon(Img &im, const std::vector<float> &xy, uint8_t c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float ymin = 1e9f, ymax = -1e9f;
    for (size_t i = 0; i < n; i++) {
        ymin = std::min(ymin, xy[i * 2 + 1]);
        ymax = std::max(ymax, xy[i * 2 + 1]);
    }
    std::vector<float> xs;
    for (int y = std::max(0, int(std::floor(ymin))); y <= std::min(im.h - 1, int(ymax)); y++) {
        float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < n; i++) {
            float ax = xy[i * 2], ay = xy[i * 2 + 1];
            float bx = xy[((i + 1) % n) * 2], by = xy[((i + 1) % n) * 2 + 1];
            // The half-open test counts a vertex shared by two edges once and never takes a
            // horizontal edge, so by - ay is never zero.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Fills the pixels whose centres fall between two crossings: crossings at 2.3 and 5.8
            // fill 2 to 5.
            int xa = int(std::ceil(xs[k] - 0.5f)), xb = int(std::floor(xs[k + 1] - 0.5f));
            for (int x = xa; x <= xb; x++) im.set(x, y, c);
        }
    }
}

// z is the height on a unit sphere at the pixel centre, and light is its dot product with a
// direction toward the upper left and the viewer, floored at 0. The centre pixel gets light 0.62,
// boosted to 0.682, so l = lo + 0.682 * (hi - lo) before dithering.
void sphere(Img &im, float cx, float cy, float r, int ramp, int lo, int hi) {
    int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
    int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            float u = (x + 0.5f - cx) / r, v = (y + 0.5f - cy) / r;
            float d = u * u + v * v;
            if (d > 1.0f) continue;
            float z = std::sqrt(1.0f - d);
            float light = std::max(0.0f, -0.5f * u - 0.6f * v + 0.62f * z);
            float l = lo + (hi - lo) * std::min(1.0f, light * 1.1f);
            im.set(x, y, uint8_t(ramp * 16 + std::clamp(dither(l, x, y), lo, hi)));
        }
}

// Reads from an untouched copy so new edge pixels don't spread further; each call adds a ring one
// pixel wide around the 4-connected shape.
void outline(Img &im, uint8_t c) {
    Img src = im;
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            if (src.at(x, y)) continue;
            if (src.at(x - 1, y) || src.at(x + 1, y) || src.at(x, y - 1) || src.at(x, y + 1))
                im.set(x, y, c);
        }
}

// Zero source pixels are skipped, so they leave dst unchanged.
void blit(Img &dst, const Img &src, int x, int y) {
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++) {
            uint8_t c = src.px[size_t(j) * src.w + i];
            if (c) dst.set(x + i, y + j, c);
        }
}

Img mirror(const Img &src) {
    Img out(src.w, src.h);
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) out.set(src.w - 1 - x, y, src.at(x, y));
    return out;
}

// Each output pixel centre is rotated back into the source and sampled at the nearest pixel. The
// size stays the same, so corners can be cut off.
Img rotate(const Img &src, float deg) {
    Img out(src.w, src.h);
    float a = deg * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
    float cx = src.w / 2.0f, cy = src.h / 2.0f;
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float sx = ca * dx + sa * dy + cx, sy = -sa * dx + ca * dy + cy;
            out.set(x, y, src.at(int(std::floor(sx)), int(std::floor(sy))));
        }
    return out;
}

// An odd width gains one empty column on the right: 31 becomes 32.
void even_width(Img &im) {
    if (im.w % 2 == 0) return;
    Img out(im.w + 1, im.h);
    blit(out, im, 0, 0);
    im = out;
}

// ---- 5x7 font: one row of five bits per byte, bit 4 the left column ----

namespace {

struct Glyph {
    char ch;
    uint8_t rows[7];
};

const Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'!', {4, 4, 4, 4, 4, 0, 4}},
    {'?', {14, 17, 1, 2, 4, 0, 4}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'+', {0, 4, 4, 31, 4, 4, 0}},       {'$', {4, 15, 20, 14, 5, 30, 4}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},      {'\'', {4, 4, 8, 0, 0, 0, 0}},
    {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},
    {'@', {14, 17, 23, 21, 23, 16, 14}}, {'=', {0, 0, 31, 0, 31, 0, 0}},
    {'x', {0, 0, 17, 10, 4, 10, 17}},    {'_', {0, 0, 0, 0, 0, 0, 31}},
    {'<', {2, 4, 8, 16, 8, 4, 2}},       {'>', {8, 4, 2, 1, 2, 4, 8}},
    {'#', {10, 10, 31, 10, 31, 10, 10}}, {'*', {0, 21, 14, 31, 14, 21, 0}},
};

// Lowercase letters use the uppercase glyphs, except x, which has its own. Characters without a
// glyph return null; text leaves them blank but still advances.
const uint8_t *glyph(char c) {
    if (c >= 'a' && c <= 'z' && c != 'x') c = char(c - 'a' + 'A');
    for (const Glyph &g : kFont)
        if (g.ch == c) return g.rows;
    return nullptr;
}

} // namespace

// Each character takes 6 * s (five columns and a gap), less the final gap: "AB" at s = 2 is 22. An
// empty string gives -s.
int text_width(const std::string &t, int s) {
    return int(t.size()) * 6 * s - s;
}

// Each set bit becomes an s by s block; 16 >> b tests the left column first.
void text(Img &im, int x, int y, const std::string &t, uint8_t c, int s) {
    for (char ch : t) {
        const uint8_t *g = glyph(ch);
        if (g)
            for (int r = 0; r < 7; r++)
                for (int b = 0; b < 5; b++)
                    if (g[r] & (16 >> b))
                        fill_rect(im, x + b * s, y + r * s, x + b * s + s - 1, y + r * s + s - 1,
                                  c);
        x += 6 * s;
    }
}

// The text is drawn in marker 255 into a layer with an s margin, sized to leave room for outline
// and shadow. Marked pixels are then recoloured from hi at the top glyph row toward lo at the
// bottom.
void text_fancy(Img &im, int x, int y, const std::string &t, int ramp, int lo, int hi, uint8_t edge,
                int s) {
    Img layer(text_width(t, s) + 4 * s, 7 * s + 4 * s);
    text(layer, s, s, t, 255, s);
    for (int j = 0; j < layer.h; j++)
        for (int i = 0; i < layer.w; i++)
            if (layer.at(i, j) == 255) {
                float f = float(j - s) / float(7 * s);
                layer.set(i, j, uint8_t(ramp * 16 + std::clamp(int(hi - (hi - lo) * f), lo, hi)));
            }
    Img thick = layer;
    // One outline ring, or two when s is above 2.
    for (int k = 0; k < (s > 2 ? 2 : 1); k++) outline(thick, edge);
    // Drop shadow one step down-right, then the outlined text.
    for (int j = 0; j < thick.h; j++)
        for (int i = 0; i < thick.w; i++)
            if (thick.at(i, j)) im.set(x + i + s, y + j + s, edge);
    // The shadow is drawn first, so the outlined text covers it wherever they meet.
    blit(im, thick, x, y);
}

} // namespace art
