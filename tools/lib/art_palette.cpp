#include "art_palette.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

struct RampDef {
    float r0, g0, b0, r1, g1, b1, gamma;
};

// Colours in 0..63, darkest to brightest.
const RampDef kRamps[16] = {
    {0, 0, 0, 63, 63, 63, 1.0f},    // GREY
    {4, 6, 9, 52, 56, 62, 0.95f},   // STEEL
    {2, 6, 22, 52, 60, 63, 0.9f},   // SKY
    {2, 10, 2, 36, 58, 22, 0.95f},  // GREEN
    {8, 10, 3, 50, 52, 26, 0.95f},  // OLIVE
    {8, 4, 1, 50, 38, 24, 0.95f},   // BROWN
    {14, 9, 1, 63, 60, 38, 0.8f},   // SAND
    {10, 0, 1, 63, 30, 30, 0.9f},   // RED
    {14, 1, 0, 63, 63, 52, 0.9f},   // FIRE
    {6, 1, 10, 54, 34, 63, 0.95f},  // PURPLE
    {0, 8, 10, 30, 60, 56, 0.95f},  // TEAL
    {7, 6, 5, 54, 52, 48, 1.0f},    // ROCK
    {6, 30, 8, 44, 63, 40, 1.2f},   // EMERALD
    {1, 1, 5, 26, 30, 50, 1.1f},    // NAVY
    {12, 0, 6, 63, 34, 50, 0.9f},   // MAGENTA
    {22, 24, 30, 63, 63, 62, 0.6f}, // PAPER
};

Pal build_master() {
    Pal p;
    for (int r = 0; r < 16; r++) {
        const RampDef &d = kRamps[r];
        for (int l = 0; l < 16; l++) {
            float t = std::pow(l / 15.0f, d.gamma);
            int i = r * 16 + l;
            p.rgb[i * 3 + 0] = uint8_t(std::lround(d.r0 + (d.r1 - d.r0) * t));
            p.rgb[i * 3 + 1] = uint8_t(std::lround(d.g0 + (d.g1 - d.g0) * t));
            p.rgb[i * 3 + 2] = uint8_t(std::lround(d.b0 + (d.b1 - d.b0) * t));
        }
    }
    // Fire ramp: red, orange, yellow, white rather than a straight blend.
    for (int l = 0; l < 16; l++) {
        float t = l / 15.0f;
        int i = FIRE * 16 + l;
        p.rgb[i * 3 + 0] = uint8_t(std::min(63.0f, 16 + 70 * t));
        p.rgb[i * 3 + 1] = uint8_t(std::min(63.0f, std::max(0.0f, -8 + 74 * t)));
        p.rgb[i * 3 + 2] = uint8_t(std::min(63.0f, std::max(0.0f, -30 + 90 * t * t)));
    }
    // Energy frame (140): a saturated orange. Status text (141): a pale warm
    // white, light enough to read over the dusk the statistics stand on.
    p.rgb[140 * 3 + 0] = 63;
    p.rgb[140 * 3 + 1] = 34;
    p.rgb[140 * 3 + 2] = 0;
    p.rgb[141 * 3 + 0] = 63;
    p.rgb[141 * 3 + 1] = 61;
    p.rgb[141 * 3 + 2] = 46;
    // Haze: the colours of a cloud over the grounds of the cloudy stages (grass,
    // fields, sand, sea, snow), on shades no picture draws with, so that the
    // transparency table finds a colour near every such blend.
    static const int kHaze[15][5] = {
        {GREY, 12, 36, 46, 31},  {GREY, 13, 43, 47, 52},  {GREY, 14, 37, 42, 47},
        {GREY, 15, 34, 42, 30},  {GREEN, 12, 28, 33, 27}, {GREEN, 13, 55, 52, 41},
        {GREEN, 14, 49, 47, 37}, {GREEN, 15, 30, 34, 40}, {OLIVE, 15, 32, 40, 28},
        {BROWN, 14, 36, 32, 28}, {BROWN, 15, 56, 56, 58}, {ROCK, 14, 35, 50, 48},
        {ROCK, 15, 40, 35, 30},  {NAVY, 14, 41, 38, 33},  {NAVY, 15, 41, 42, 33},
    };
    for (const auto &h : kHaze) {
        int i = h[0] * 16 + h[1];
        p.rgb[i * 3 + 0] = uint8_t(h[2]);
        p.rgb[i * 3 + 1] = uint8_t(h[3]);
        p.rgb[i * 3 + 2] = uint8_t(h[4]);
    }
    // The shop highlight: a bright gold that shows on any panel.
    p.rgb[224 * 3 + 0] = 63;
    p.rgb[224 * 3 + 1] = 54;
    p.rgb[224 * 3 + 2] = 8;
    p.rgb[0] = p.rgb[1] = p.rgb[2] = 0;
    return p;
}

Pal build_install() {
    Pal p;
    // 0..192: black, deep red, orange, yellow, white.
    for (int i = 0; i <= 192; i++) {
        float t = i / 192.0f;
        p.rgb[i * 3 + 0] = uint8_t(std::min(63.0f, 63 * t * 2.2f));
        p.rgb[i * 3 + 1] = uint8_t(std::min(63.0f, std::max(0.0f, 63 * (t - 0.3f) * 1.9f)));
        p.rgb[i * 3 + 2] = uint8_t(std::min(63.0f, std::max(0.0f, 63 * (t - 0.7f) * 3.0f)));
    }
    // 193..255: a steel-blue ramp for the panel and title.
    for (int i = 193; i < 256; i++) {
        float t = (i - 193) / 62.0f;
        p.rgb[i * 3 + 0] = uint8_t(4 + 54 * t);
        p.rgb[i * 3 + 1] = uint8_t(6 + 56 * t);
        p.rgb[i * 3 + 2] = uint8_t(12 + 51 * t);
    }
    auto set = [&](int i, int r, int g, int b) {
        p.rgb[i * 3] = uint8_t(r);
        p.rgb[i * 3 + 1] = uint8_t(g);
        p.rgb[i * 3 + 2] = uint8_t(b);
    };
    set(213, 8, 10, 16);  // dark bevel
    set(223, 50, 54, 60); // light bevel
    set(228, 63, 60, 30); // text
    return p;
}

} // namespace

uint8_t C(int ramp, int level) {
    if (level < 0) level = 0;
    if (level > 15) level = 15;
    if (ramp == GREY && level == 0) level = 1;
    if (ramp == MAGENTA && level == 0) level = 1;
    return uint8_t(ramp * 16 + level);
}

const Pal &master_palette() {
    static const Pal p = build_master();
    return p;
}

const Pal &install_palette() {
    static const Pal p = build_install();
    return p;
}

} // namespace art
