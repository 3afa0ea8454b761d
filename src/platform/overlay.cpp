// The pause picture and the demo label, in the game's own 8x8 font, scaled to
// the picture's height and ringed with black so they read on any ground.
#include "platform/overlay.h"

#include "platform/internal.h"
#include "platform/platform.h"

#include <cstring>

namespace plat {
namespace {

bool paused = false;
bool demo_label = false;

constexpr uint32_t kInk = 0xFFFFFFFFu;
constexpr uint32_t kRing = 0xFF000000u;

bool ink_at(const char *text, int len, int px, int py) {
    int c = px / 8;
    if (px < 0 || py < 0 || py >= 8 || c >= len) return false;
    auto code = uint8_t(text[c]);
    return code < 128 && (font8x8[code][py] & (0x80 >> (px % 8)));
}

// The text at (x, y), each font pixel s x s picture pixels, ringed one font
// pixel wide; clipped to the picture.
void draw_label(uint32_t *rgb, int w, int h, int pitch, const char *text, int x, int y, int s) {
    int len = int(std::strlen(text));
    for (int fy = -1; fy <= 8; ++fy) {
        for (int fx = -1; fx <= len * 8; ++fx) {
            uint32_t colour;
            if (ink_at(text, len, fx, fy)) {
                colour = kInk;
            } else {
                bool ring = false;
                for (int dy = -1; dy <= 1 && !ring; ++dy)
                    for (int dx = -1; dx <= 1 && !ring; ++dx)
                        ring = ink_at(text, len, fx + dx, fy + dy);
                if (!ring) continue;
                colour = kRing;
            }
            for (int yy = 0; yy < s; ++yy) {
                int py = y + fy * s + yy;
                if (py < 0 || py >= h) continue;
                for (int xx = 0; xx < s; ++xx) {
                    int px = x + fx * s + xx;
                    if (px >= 0 && px < w) rgb[size_t(py) * pitch + px] = colour;
                }
            }
        }
    }
}

} // namespace

void show_demo_label(bool on) {
    if (demo_label == on) return;
    demo_label = on;
    detail::request_redraw();
}

namespace detail {

bool overlay_active() {
    return paused || demo_label;
}

void overlay_pause(bool on) {
    paused = on;
}

void overlay_apply(uint32_t *rgb, int w, int h, int pitch_pixels) {
    if (!rgb || w <= 0 || h <= 0) return;
    if (paused) {
        for (int y = 0; y < h; ++y) {
            uint32_t *row = rgb + size_t(y) * pitch_pixels;
            for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | ((row[x] >> 2) & 0x3F3F3Fu);
        }
        int s = h >= 400 ? 4 : 2; // about a fifteenth of the height
        draw_label(rgb, w, h, pitch_pixels, "PAUSA", (w - 5 * 8 * s) / 2, (h - 8 * s) / 2, s);
    }
    if (demo_label) {
        int s = h >= 400 ? 2 : 1;
        // top middle: the scores hold the corners, the lives the bottom
        draw_label(rgb, w, h, pitch_pixels, "DEMO", (w - 4 * 8 * s) / 2, 2 * s, s);
    }
}

} // namespace detail
} // namespace plat
