// An 8-bit picture being drawn by the data generators, with the drawing
// primitives the sprites, backgrounds and screens are made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Img {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Img() = default;
    Img(int w_, int h_, uint8_t fill = 0) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
    uint8_t at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : px[size_t(y) * w + x];
    }
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
};

// 256 colours, each component 0..63 (the file stores them as 0..255).
struct Pal {
    uint8_t rgb[768] = {};
};

// Deterministic generator, the same on every machine.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    float unit() { return float(next() & 0xFFFFFF) / float(0x1000000); }
};

// Tileable smooth noise in 0..1, period 256 in both axes.
float noise(float x, float y, int seed);
float fbm(float x, float y, int seed, int octaves = 4);

// Ordered dithering: level l (fractional) to an integer level at pixel (x, y).
int dither(float l, int x, int y);

void fill_rect(Img &im, int x0, int y0, int x1, int y1, uint8_t c); // inclusive
void frame_rect(Img &im, int x0, int y0, int x1, int y1, uint8_t c);
void line(Img &im, int x0, int y0, int x1, int y1, uint8_t c, int thick = 1);
void disc(Img &im, float cx, float cy, float r, uint8_t c);
void ellipse_fill(Img &im, float cx, float cy, float rx, float ry, uint8_t c);
// Filled polygon (even-odd scanline fill).
void polygon(Img &im, const std::vector<float> &xy, uint8_t c);
// A shaded ball lit from the upper left: ramp levels lo..hi.
void sphere(Img &im, float cx, float cy, float r, int ramp, int lo, int hi);
// Dark outline around every non-zero pixel (on transparent neighbours).
void outline(Img &im, uint8_t c);
// Copy src over dst at (x, y); zero pixels of src are transparent.
void blit(Img &dst, const Img &src, int x, int y);
// Mirror left-right.
Img mirror(const Img &src);
// Rotate about the centre by deg degrees (nearest neighbour), same size.
Img rotate(const Img &src, float deg);
// Make the width even by adding a transparent column.
void even_width(Img &im);

// Text with the generators' own 5x7 font, scaled by s, colour c.
int text_width(const std::string &t, int s);
void text(Img &im, int x, int y, const std::string &t, uint8_t c, int s = 1);
// Text with a dark outline and a vertical colour ramp (ramp levels lo..hi).
void text_fancy(Img &im, int x, int y, const std::string &t, int ramp, int lo, int hi, uint8_t edge,
                int s);

} // namespace art
