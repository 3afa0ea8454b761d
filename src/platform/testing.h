// Test interface of the platform layer: inject input as real window events, read
// back what the window shows, run the tick by hand. Works with SDL_VIDEODRIVER=dummy.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::test {

// Set-1 scan code of the key; extended = the key of the separate block (E0h).
// The event is queued and reaches the keyboard handler at the next pump.
void press_key(uint8_t scancode, bool extended = false);
void release_key(uint8_t scancode, bool extended = false);
// Press, pump, release, and pumps until the release has gone out: a key state
// stays with the handler for one frame or 30 ms.
void tap_key(uint8_t scancode, bool extended = false);
void move_mouse(int dx, int dy);          // in screen pixels
void mouse_button(int button, bool down); // 1 left, 2 right
// A virtual joystick device (SDL's virtual joystick) that SDL does not know as
// a game controller: 4 raw axes, 4 buttons; index 0 or 1.
void attach_joystick(int index);
// A virtual game controller with the standard layout; index 0 or 1.
void attach_pad(int index);
void detach_joysticks();
void joystick_axis(int index, int axis, int16_t value);
void joystick_button(int index, int button, bool down);
enum class PadButton { South, East, West, North, Up, Down, Left, Right };
enum class PadAxis { LeftX, LeftY, RightX, RightY };
void pad_button(int index, PadButton b, bool down);
void pad_axis(int index, PadAxis a, int16_t value);
// Focus given to or taken from the window, as the desktop would.
void window_focus(bool on);
void close_window_request(); // as if the user closed the window

// Video memory through the DAC as 8-bit RGB, native size (w*h*3 bytes); while the
// text screen is shown, its 640x400 picture.
std::vector<uint8_t> frame_rgb(int *w, int *h);
// The window's picture as RGB (scaled and letterboxed as shown).
std::vector<uint8_t> window_rgb(int *w, int *h);
bool save_png(const char *path); // the native frame as PNG
bool save_window_png(const char *path);
// Resizes the window (its picture follows at the next pump).
void resize_window(int w, int h);
// Whether the layer holds the pointer captured (relative mouse mode).
bool pointer_captured();
const char *window_title();
// Times (now_ms) of the window's presentations from this call on.
void record_presentations();
std::vector<double> presentations();

// Runs the tick function once on the calling thread. After set_tick_function the
// tick is driven by hand for the rest of the process: start_tick only replaces the
// function and starts no thread.
void set_tick_function(void (*fn)());
void run_tick();
// Called at the start of every pump(), so tests can script input while a
// program's own loops run. Null to remove.
void set_pump_hook(void (*fn)());

} // namespace plat::test
