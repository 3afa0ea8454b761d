// Pumping: window and input events, the keyboard port, time and waiting.
#include "platform/internal.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <utility>
#include <thread>

namespace plat {
namespace {

const auto t0 = std::chrono::steady_clock::now();

void (*key_handler)(uint8_t) = nullptr;
void (*quit_handler)() = nullptr;
bool held[SDL_NUM_SCANCODES];
// Enter pressed with Alt toggles full screen; its release is not passed on either.
bool swallowed[SDL_NUM_SCANCODES];

// Each state of a key stays with the handler for at least one frame (a
// presentation in a later pump than the one that delivered it) or 30 ms, which
// ever comes first, before the next change of that key is delivered. So a tap
// between two frames is still seen by the next frame, and so is the release of
// a quick double tap. Changes that must wait keep their order. Unpaced, the
// 30 ms are a few pumps: a frame is then one pump.
constexpr double kHoldMs = 30;
constexpr uint64_t kHoldPumps = 4;
bool unpaced = false;
struct KeyTime {
    double at = -1e9;  // now_ms() of the last change delivered
    uint64_t pump = 0; // the pump that delivered it
};
KeyTime last_change[SDL_NUM_SCANCODES];
std::deque<std::pair<SDL_Scancode, bool>> waiting;
uint64_t pumps = 0;        // pumps so far
uint64_t presented_in = 0; // the pump of the latest presentation

// Keys, mouse buttons and stick buttons pressed so far; the keys the window
// keeps for itself (Print Screen, Alt+Enter) are not the game's and do not count.
uint32_t presses = 0;

bool may_change(SDL_Scancode sc, double now) {
    const KeyTime &k = last_change[sc];
    if (presented_in > k.pump) return true;
    return unpaced ? pumps >= k.pump + kHoldPumps : now >= k.at + kHoldMs;
}

void deliver(SDL_Scancode sc, bool down);
void change(SDL_Scancode sc, bool down);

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
    if (sc == SDL_SCANCODE_PRINTSCREEN) {
        // kept by the window: the game never sees it
        if (down && !e.repeat) detail::save_screenshot();
        return;
    }
    if (swallowed[sc]) {
        if (!down) swallowed[sc] = false;
        return;
    }
    bool was_held = held[sc];
    held[sc] = down;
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
    // Repeats are invisible to the handler: a held key is one press.
    if (down && was_held) return;
    if (!down && !was_held) return;
    if (down) ++presses;
    change(sc, down);
}

bool is_waiting(SDL_Scancode sc) {
    for (const auto &w : waiting)
        if (w.first == sc) return true;
    return false;
}

void change(SDL_Scancode sc, bool down) {
    double now = now_ms();
    if (is_waiting(sc) || !may_change(sc, now)) {
        waiting.emplace_back(sc, down);
        return;
    }
    deliver(sc, down);
}

// Hands over the waiting changes whose key has held its state long enough: one
// change per key and pass.
void deliver_waiting() {
    if (waiting.empty()) return;
    double now = now_ms();
    bool passed[SDL_NUM_SCANCODES] = {};
    for (auto it = waiting.begin(); it != waiting.end();) {
        SDL_Scancode sc = it->first;
        if (passed[sc] || !may_change(sc, now)) {
            passed[sc] = true;
            ++it;
            continue;
        }
        passed[sc] = true;
        bool down = it->second;
        it = waiting.erase(it);
        deliver(sc, down);
    }
}

void deliver(SDL_Scancode sc, bool down) {
    last_change[sc] = KeyTime{now_ms(), pumps};
    detail::KeyCode k = detail::set1_of(sc);
    if (k.code == 0) return;
    if (k.extended) send(0xE0);
    send(uint8_t(k.code | (down ? 0 : 0x80)));
}

void dispatch(const SDL_Event &e) {
    switch (e.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
        ++presses;
        break;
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
        if (e.type == SDL_MOUSEBUTTONDOWN) ++presses;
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
        // Left to itself, SDL falls back to drivers that show nothing: a game
        // running in no window. Those run only when asked for by name (the
        // tests ask for dummy or offscreen). Wayland is tried where its socket
        // can be: without a runtime folder libwayland only complains.
        if (!video_driver_named()) {
            const char *run = std::getenv("XDG_RUNTIME_DIR"), *wl = std::getenv("WAYLAND_DISPLAY");
            const bool wayland = (run && *run) || (wl && *wl == '/');
            SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
        }
        state = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? 1 : -1;
        // without joystick support the game port simply has no device
        if (state == 1) SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }
    return state == 1;
}

bool video_driver_named() {
    const char *v = std::getenv("SDL_VIDEODRIVER");
    return v && *v;
}

void (*pump_hook)() = nullptr;

void run_pump_hook() {
    static bool in_hook = false;
    if (!pump_hook || in_hook) return;
    in_hook = true;
    pump_hook();
    in_hook = false;
}

} // namespace detail

uint32_t input_presses() {
    return presses;
}

void set_quit_handler(void (*fn)()) {
    quit_handler = fn;
}
void (*current_quit_handler())() {
    return quit_handler;
}

void set_keyboard_handler(void (*handler)(uint8_t byte)) {
    key_handler = handler;
}
void (*keyboard_handler())(uint8_t byte) {
    return key_handler;
}

void set_unpaced(bool on) {
    unpaced = on;
}

void pump() {
    detail::run_pump_hook();
    if (!detail::ensure_sdl()) return;
    ++pumps;
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e);
    deliver_waiting();
    if (detail::present_if_due()) presented_in = pumps;
}

uint32_t ticks_ms() {
    auto d = std::chrono::steady_clock::now() - t0;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

double now_ms() {
    auto d = std::chrono::steady_clock::now() - t0;
    return std::chrono::duration<double, std::milli>(d).count();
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
