// The int 33h mouse: a pointer in screen pixels moved by relative motion.
#include "platform/internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

struct Mouse {
    double x = 320, y = 240; // kept fractional so slow motion still adds up
    int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 479;
    uint16_t buttons = 0;
    uint16_t unread = 0;      // pressed since the last read
    uint16_t release_due = 0; // released before any read saw the press
};
Mouse m;

void clamp() {
    m.x = std::clamp(m.x, double(m.min_x), double(m.max_x) + 0.999);
    m.y = std::clamp(m.y, double(m.min_y), double(m.max_y) + 0.999);
}

uint16_t bit_of(uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

} // namespace

namespace detail {

void mouse_motion(const SDL_MouseMotionEvent &e) {
    double dx = e.xrel, dy = e.yrel;
    if (e.which != kTestMouseId && video_width() > 0) {
        // window pixels to screen pixels of the mode shown
        SDL_Rect r = picture_rect();
        if (r.w > 0 && r.h > 0) {
            dx = dx * video_width() / r.w;
            dy = dy * video_height() / r.h;
        }
    }
    m.x += dx;
    m.y += dy;
    clamp();
}

void mouse_button_event(const SDL_MouseButtonEvent &e) {
    uint16_t b = bit_of(e.button);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        m.buttons |= b;
        m.unread |= b;
        m.release_due &= uint16_t(~b);
    } else if (m.unread & b) {
        // a click between two reads (a touchpad tap): the next read sees it
        m.release_due |= b;
    } else {
        m.buttons &= uint16_t(~b);
    }
}

void mouse_mode_changed() {
    m.x = video_width() / 2;
    m.y = video_height() / 2;
    clamp();
}

} // namespace detail

bool mouse_present() {
    return detail::ensure_sdl();
}

void mouse_state(int16_t *x, int16_t *y, uint16_t *buttons) {
    pump();
    *x = int16_t(std::floor(m.x));
    *y = int16_t(std::floor(m.y));
    *buttons = m.buttons;
    m.buttons &= uint16_t(~m.release_due);
    m.unread = m.release_due = 0;
}

void mouse_set_position(int16_t x, int16_t y) {
    m.x = x;
    m.y = y;
    clamp();
}

// As the mouse driver does, a reversed range is taken the right way round.
void mouse_set_range_x(int16_t min, int16_t max) {
    m.min_x = std::min(min, max);
    m.max_x = std::max(min, max);
    clamp();
}

void mouse_set_range_y(int16_t min, int16_t max) {
    m.min_y = std::min(min, max);
    m.max_y = std::max(min, max);
    clamp();
}

} // namespace plat
