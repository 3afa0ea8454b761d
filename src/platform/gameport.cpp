// The game port over SDL joysticks: axis positions become timer read counts.
#include "platform/internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// First and last count of an axis; the centre lands near 220.
constexpr int kMinCount = 20, kSpan = 400;

std::vector<SDL_Joystick *> sticks; // in the order the devices appeared
int counts[4];                      // reads each axis timer runs after a write
uint8_t buttons = 0xF0;             // bits 4-7, 0 = pressed
int reads = 0;

int count_of(int16_t v) {
    return kMinCount + int((int32_t(v) + 32768) * kSpan / 65535);
}

void read_stick(SDL_Joystick *j, int first_axis, int first_button, int *cx, int *cy, bool *b1,
                bool *b2) {
    int axes = SDL_JoystickNumAxes(j), nb = SDL_JoystickNumButtons(j);
    *cx = first_axis < axes ? count_of(SDL_JoystickGetAxis(j, first_axis)) : 0;
    *cy = first_axis + 1 < axes ? count_of(SDL_JoystickGetAxis(j, first_axis + 1)) : 0;
    *b1 = first_button < nb && SDL_JoystickGetButton(j, first_button);
    *b2 = first_button + 1 < nb && SDL_JoystickGetButton(j, first_button + 1);
}

} // namespace

namespace detail {

void joystick_added(int device_index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (SDL_Joystick *j : sticks)
        if (SDL_JoystickInstanceID(j) == id) return;
    if (SDL_Joystick *j = SDL_JoystickOpen(device_index)) sticks.push_back(j);
}

void joystick_removed(SDL_JoystickID id) {
    for (auto it = sticks.begin(); it != sticks.end(); ++it) {
        if (SDL_JoystickInstanceID(*it) == id) {
            SDL_JoystickClose(*it);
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
    if (!sticks.empty()) read_stick(sticks[0], 0, 0, &counts[0], &counts[1], &b[0], &b[1]);
    if (sticks.size() > 1) {
        read_stick(sticks[1], 0, 0, &counts[2], &counts[3], &b[2], &b[3]);
    } else if (!sticks.empty()) {
        // one device with a second pair of axes and buttons serves as stick 2
        read_stick(sticks[0], 2, 2, &counts[2], &counts[3], &b[2], &b[3]);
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
