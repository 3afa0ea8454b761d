// Pumping: window and input events, the keyboard port, time and waiting.
#include "platform/internal.h"
#include "platform/platform.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {

void (*key_handler)(uint8_t) = nullptr;
void (*quit_handler)() = nullptr;
bool held[SDL_NUM_SCANCODES];
// Enter pressed with Alt toggles full screen; its release is not passed on either.
bool swallowed[SDL_NUM_SCANCODES];

const auto t0 = std::chrono::steady_clock::now();

void send(uint8_t byte) {
    if (key_handler) key_handler(byte);
}

void key_event(const SDL_KeyboardEvent &e) {
    SDL_Scancode sc = e.keysym.scancode;
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
    bool down = e.type == SDL_KEYDOWN;
    bool alt = held[SDL_SCANCODE_LALT] || held[SDL_SCANCODE_RALT];
    if (down && !e.repeat && alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) {
        swallowed[sc] = true;
        detail::toggle_fullscreen();
        return;
    }
    if (swallowed[sc]) {
        if (!down) swallowed[sc] = false;
        return;
    }
    bool was_held = held[sc];
    held[sc] = down;
    detail::KeyCode k = detail::set1_of(sc);
    if (down && !key_handler) {
        // Without a keyboard handler the keys go to the console's key queue,
        // typematic repeats included, as the BIOS would buffer them.
        bool shift = held[SDL_SCANCODE_LSHIFT] || held[SDL_SCANCODE_RSHIFT];
        bool ctrl = held[SDL_SCANCODE_LCTRL] || held[SDL_SCANCODE_RCTRL];
        uint8_t codes[2];
        int n =
            detail::getch_codes(sc, e.keysym.sym, shift, ctrl, alt, (e.keysym.mod & KMOD_CAPS) != 0,
                                (e.keysym.mod & KMOD_NUM) != 0, codes);
        for (int i = 0; i < n; ++i) detail::text_key(codes[i]);
    }
    if (k.code == 0) return;
    // Repeats are invisible to the handler: a held key is one press.
    if (down && was_held) return;
    if (!down && !was_held) return;
    if (k.extended) send(0xE0);
    send(uint8_t(k.code | (down ? 0 : 0x80)));
}

void dispatch(const SDL_Event &e) {
    switch (e.type) {
    case SDL_QUIT:
        if (quit_handler) {
            quit_handler();
        } else {
            exit_program(255);
        }
        break;
    case SDL_WINDOWEVENT:
        detail::window_event(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key_event(e.key);
        break;
    case SDL_MOUSEMOTION:
        detail::mouse_motion(e.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        detail::mouse_button_event(e.button);
        break;
    case SDL_JOYDEVICEADDED:
        detail::joystick_added(e.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        detail::joystick_removed(e.jdevice.which);
        break;
    default:
        break;
    }
}

} // namespace

namespace detail {

bool ensure_sdl() {
    static int state = 0; // 0 not tried, 1 running, -1 failed
    if (state == 0) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        state = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? 1 : -1;
        // without joystick support the game port simply has no device
        if (state == 1) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
    return state == 1;
}

} // namespace detail

void set_quit_handler(void (*fn)()) {
    quit_handler = fn;
}

void set_keyboard_handler(void (*handler)(uint8_t byte)) {
    key_handler = handler;
}
void (*keyboard_handler())(uint8_t byte) {
    return key_handler;
}

void pump() {
    detail::run_pump_hook();
    if (!detail::ensure_sdl()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e);
    detail::present_if_due();
}

uint32_t ticks_ms() {
    auto d = std::chrono::steady_clock::now() - t0;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

long clock_hundredths() {
    return long(ticks_ms() / 10);
}

void delay_ms(uint32_t ms) {
    uint32_t start = ticks_ms();
    for (;;) {
        pump();
        uint32_t gone = ticks_ms() - start;
        if (gone >= ms) break;
        uint32_t left = ms - gone;
        std::this_thread::sleep_for(std::chrono::milliseconds(left < 5 ? left : 5));
    }
}

void wait_retrace() {
    // A retrace begins at every multiple of 1/70 s since start.
    auto now = std::chrono::steady_clock::now() - t0;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    long long next = (us * 70 / 1000000 + 1) * 1000000 / 70;
    for (;;) {
        pump();
        now = std::chrono::steady_clock::now() - t0;
        us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
        if (us >= next) break;
        long long left = next - us;
        std::this_thread::sleep_for(std::chrono::microseconds(left < 2000 ? left : 2000));
    }
}

} // namespace plat
