// Shared state of the platform layer's own modules; not for the rest of the program.
#pragma once

#include <SDL.h>

#include "platform/settings.h"

#include <cstdint>
#include <vector>

namespace plat::detail {

// SDL with video, events and joysticks, started once. False when it cannot start.
bool ensure_sdl();
// SDL_VIDEODRIVER names a driver: it may then be one that shows no window.
bool video_driver_named();

// ---- window (display.cpp) ----
void open_window();    // creates the window if needed; fatal on failure
SDL_Window *window();  // null while closed
void request_redraw(); // content changed: refill and present at next pump
bool present_if_due(); // called by pump(); true when it presented
void window_event(const SDL_WindowEvent &e);
void toggle_fullscreen();
// The rectangle of the window where the picture is shown (4:3, centred).
SDL_Rect picture_rect();
// Text screen or graphics: what the window shows.
void show_text_screen(bool on);
bool text_screen_shown();
// The window's picture, re-rendered and read back, as RGB.
std::vector<uint8_t> read_window(int *w, int *h);
// What the window shows before scaling, as RGB (video memory or the text screen).
std::vector<uint8_t> native_picture(int *w, int *h);

bool pointer_captured();
bool software_path(); // the window is drawn by the platform's own scaler

// ---- the software path (softpresent.cpp) ----
struct Frame {
    const uint8_t *vmem; // video memory, w x h
    int w, h;
    const uint32_t *lut; // the DAC as 0xFFRRGGBB
    bool text;           // the text screen is shown instead
    Scaling scaling;
};
// Draws what changed into the window's surface; soft_present shows it.
void soft_draw(SDL_Window *win, const Frame &f);
void soft_present(SDL_Window *win);
void soft_forget(); // the surface no longer shows the last picture: draw it whole
// The window's picture drawn up to date, as RGB.
std::vector<uint8_t> soft_read(SDL_Window *win, const Frame &f, int *w, int *h);

// The port's settings put in force (window opened accordingly from now on), and
// read back with the window's present geometry; false before any were put in force.
void use_port_settings(const PortSettings &s);
bool port_settings(PortSettings *s);
void forget_port_settings();                // nothing is written back any more
void record_presentations(bool on);         // starts afresh
const std::vector<double> &presentations(); // now_ms() of each presentation
// Print Screen: the window's picture as the next free zoltamNNNN.png in the files folder.
void save_screenshot();

// ---- text screen (textscreen.cpp) ----
constexpr int kTextW = 640, kTextH = 400;
void render_text_screen(uint32_t *pixels, int pitch_pixels); // ARGB
void text_key(uint8_t code);                                 // a getch code for the queue
void argb_palette16(uint32_t out[16]);

// ---- input (events.cpp, keymap.cpp, mouse.cpp, gameport.cpp) ----
struct KeyCode {
    uint8_t code;  // set-1 make code, 0 for keys without one
    bool extended; // sent after E0h
};
KeyCode set1_of(SDL_Scancode sc);
SDL_Scancode scancode_of(uint8_t code, bool extended);
// getch codes of a key press: count of codes written to out (0, 1 or 2).
int getch_codes(SDL_Scancode sc, SDL_Keycode sym, bool shift, bool ctrl, bool alt, bool caps,
                bool numlock, uint8_t out[2]);

void mouse_motion(const SDL_MouseMotionEvent &e);
void mouse_button_event(const SDL_MouseButtonEvent &e);
void mouse_mode_changed();                // new video mode: pointer back to the centre
constexpr uint32_t kTestMouseId = 0x7E57; // injected motion is in screen pixels

void joystick_added(int device_index);
void joystick_removed(SDL_JoystickID id);

// Set by the test interface: run at the start of every pump, never inside itself.
extern void (*pump_hook)();
void run_pump_hook();
void stop_tick_for_exit();
// The tick run by hand: no thread, f called by run_manual_tick.
void set_manual_tick(void (*f)());
void run_manual_tick();

} // namespace plat::detail
