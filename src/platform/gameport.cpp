// The game port over SDL joysticks: axis positions become timer read counts.
#include "platform/internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// First and last count of an axis; the centre lands near 220.
constexpr int kMinCount = 20, kSpan = 400;

// A device SDL knows as a game controller is read through its standard layout;
// any other through its raw axes and buttons.
struct Device {
    SDL_Joystick *joy;
    SDL_GameController *pad; // null for a raw joystick
};
std::vector<Device> sticks; // in the order the devices appeared
int counts[4];              // reads each axis timer runs after a write
uint8_t buttons = 0xF0;     // bits 4-7, 0 = pressed
int reads = 0;

int count_of(int16_t v) {
    return kMinCount + int((int32_t(v) + 32768) * kSpan / 65535);
}

void read_raw(SDL_Joystick *j, int first_axis, int first_button, int *cx, int *cy, bool *b1,
              bool *b2) {
    int axes = SDL_JoystickNumAxes(j), nb = SDL_JoystickNumButtons(j);
    *cx = first_axis < axes ? count_of(SDL_JoystickGetAxis(j, first_axis)) : 0;
    *cy = first_axis + 1 < axes ? count_of(SDL_JoystickGetAxis(j, first_axis + 1)) : 0;
    *b1 = first_button < nb && SDL_JoystickGetButton(j, first_button);
    *b2 = first_button + 1 < nb && SDL_JoystickGetButton(j, first_button + 1);
}

// Stick 1 of a pad: the left stick, or the d-pad at full deflection, with the
// south and east buttons; its second stick (stick 2 when it is alone) the right
// stick with the west and north buttons.
void read_pad(SDL_GameController *g, bool second, int *cx, int *cy, bool *b1, bool *b2) {
    auto axis = [g](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(g, a); };
    auto button = [g](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(g, b) != 0;
    };
    int16_t x, y;
    if (second) {
        x = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        y = axis(SDL_CONTROLLER_AXIS_RIGHTY);
        *b1 = button(SDL_CONTROLLER_BUTTON_X);
        *b2 = button(SDL_CONTROLLER_BUTTON_Y);
    } else {
        x = axis(SDL_CONTROLLER_AXIS_LEFTX);
        y = axis(SDL_CONTROLLER_AXIS_LEFTY);
        if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -32768;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 32767;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) y = -32768;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) y = 32767;
        *b1 = button(SDL_CONTROLLER_BUTTON_A);
        *b2 = button(SDL_CONTROLLER_BUTTON_B);
    }
    *cx = count_of(x);
    *cy = count_of(y);
}

void read_stick(const Device &d, bool second, int *cx, int *cy, bool *b1, bool *b2) {
    if (d.pad)
        read_pad(d.pad, second, cx, cy, b1, b2);
    else
        read_raw(d.joy, second ? 2 : 0, second ? 2 : 0, cx, cy, b1, b2);
}

} // namespace

namespace detail {

void joystick_added(int device_index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const Device &d : sticks)
        if (SDL_JoystickInstanceID(d.joy) == id) return;
    if (SDL_IsGameController(device_index)) {
        if (SDL_GameController *g = SDL_GameControllerOpen(device_index)) {
            sticks.push_back({SDL_GameControllerGetJoystick(g), g});
            return;
        }
    }
    if (SDL_Joystick *j = SDL_JoystickOpen(device_index)) sticks.push_back({j, nullptr});
}

void joystick_removed(SDL_JoystickID id) {
    for (auto it = sticks.begin(); it != sticks.end(); ++it) {
        if (SDL_JoystickInstanceID(it->joy) == id) {
            if (it->pad)
                SDL_GameControllerClose(it->pad);
            else
                SDL_JoystickClose(it->joy);
            sticks.erase(it);
            return;
        }
    }
}

} // namespace detail

void gameport_write() {
    pump();
    SDL_JoystickUpdate();
    reads = 0;
    bool b[4] = {false, false, false, false};
    std::fill(counts, counts + 4, 0);
    if (!sticks.empty()) read_stick(sticks[0], false, &counts[0], &counts[1], &b[0], &b[1]);
    if (sticks.size() > 1) {
        read_stick(sticks[1], false, &counts[2], &counts[3], &b[2], &b[3]);
    } else if (!sticks.empty()) {
        // one device with a second pair of axes and buttons serves as stick 2
        read_stick(sticks[0], true, &counts[2], &counts[3], &b[2], &b[3]);
    }
    buttons = 0xF0;
    for (int i = 0; i < 4; ++i)
        if (b[i]) buttons &= uint8_t(~(0x10 << i));
}

uint8_t gameport_read() {
    uint8_t v = buttons;
    for (int i = 0; i < 4; ++i)
        if (reads < counts[i]) v |= uint8_t(1 << i);
    // counts never exceed kMinCount + kSpan, so every timer stops; the cap keeps
    // the read counter from wrapping in a loop that never writes
    if (reads < kMinCount + kSpan + 1) ++reads;
    return v;
}

} // namespace plat
