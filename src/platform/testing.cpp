// Test interface: input injected as real SDL events, pictures read back.
#include "platform/testing.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/png.h"

namespace plat {
namespace {

void (*pump_hook)() = nullptr;
bool in_hook = false;

struct Virtual {
    SDL_Joystick *handle = nullptr;
    SDL_JoystickID id = -1;
};
Virtual virtuals[2];

void push_key(uint8_t scancode, bool extended, bool down) {
    if (!detail::ensure_sdl()) return;
    SDL_Scancode sc = detail::scancode_of(scancode, extended);
    if (sc == SDL_SCANCODE_UNKNOWN) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

} // namespace

namespace detail {
void run_pump_hook() {
    if (!pump_hook || in_hook) return;
    in_hook = true;
    pump_hook();
    in_hook = false;
}
} // namespace detail

namespace test {

void set_pump_hook(void (*fn)()) {
    pump_hook = fn;
}

void press_key(uint8_t scancode, bool extended) {
    push_key(scancode, extended, true);
}
void release_key(uint8_t scancode, bool extended) {
    push_key(scancode, extended, false);
}

void tap_key(uint8_t scancode, bool extended) {
    press_key(scancode, extended);
    pump();
    release_key(scancode, extended);
    pump();
}

void move_mouse(int dx, int dy) {
    if (!detail::ensure_sdl()) return;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = detail::kTestMouseId;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void mouse_button(int button, bool down) {
    if (!detail::ensure_sdl()) return;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = detail::kTestMouseId;
    e.button.button = uint8_t(button == 1   ? SDL_BUTTON_LEFT
                              : button == 2 ? SDL_BUTTON_RIGHT
                                            : SDL_BUTTON_MIDDLE);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void attach_joystick(int index) {
    if (index < 0 || index > 1 || virtuals[index].handle || !detail::ensure_sdl()) return;
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 4, 0);
    if (device < 0) return;
    detail::joystick_added(device);
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    virtuals[index].handle = SDL_JoystickFromInstanceID(id);
    virtuals[index].id = id;
}

void detach_joysticks() {
    for (Virtual &v : virtuals) {
        if (!v.handle) continue;
        detail::joystick_removed(v.id);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == v.id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        v = Virtual{};
    }
    pump(); // drop the device events of what was just detached
}

void joystick_axis(int index, int axis, int16_t value) {
    if (index < 0 || index > 1 || !virtuals[index].handle) return;
    SDL_JoystickSetVirtualAxis(virtuals[index].handle, axis, value);
}

void joystick_button(int index, int button, bool down) {
    if (index < 0 || index > 1 || !virtuals[index].handle) return;
    SDL_JoystickSetVirtualButton(virtuals[index].handle, button, down ? 1 : 0);
}

void close_window_request() {
    if (!detail::ensure_sdl()) return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

std::vector<uint8_t> frame_rgb(int *w, int *h) {
    return detail::native_picture(w, h);
}
std::vector<uint8_t> window_rgb(int *w, int *h) {
    return detail::read_window(w, h);
}

bool save_png(const char *path) {
    int w, h;
    std::vector<uint8_t> rgb = frame_rgb(&w, &h);
    return !rgb.empty() && detail::write_png(path, rgb.data(), w, h);
}

bool save_window_png(const char *path) {
    int w, h;
    std::vector<uint8_t> rgb = window_rgb(&w, &h);
    return !rgb.empty() && detail::write_png(path, rgb.data(), w, h);
}

} // namespace test
} // namespace plat
