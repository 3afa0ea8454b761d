// Test interface: input injected as real SDL events, pictures read back.
#include "platform/testing.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/png.h"

namespace plat {
namespace {

// A test joystick: the handle is used to set its axes and buttons, and the instance id to report
// its removal and find it for detaching.
struct Virtual {
    SDL_Joystick *handle = nullptr;
    SDL_JoystickID id = -1;
};
// Two slots, 0 and 1. Every call that takes an index checks it against these bounds.
Virtual virtuals[2];

// Maps the game's scancode and extended flag to an SDL scancode and pushes a key event with the
// matching key symbol and the current tick time. A scancode with no mapping pushes nothing.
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

void attach(int index, bool pad) {
    // An index outside 0..1 or a slot already in use does nothing, so a second attach keeps the
    // first device.
    if (index < 0 || index > 1 || virtuals[index].handle || !detail::ensure_sdl()) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (pad) {
        // buttons A ... d-pad right and the six axes, in SDL's own order
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        // One bit for each axis and each button, so all of them are marked present.
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.name = "Virtual pad";
    } else {
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 4;
        desc.nbuttons = 4;
        desc.name = "Virtual stick";
    }
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) return;
    // joystick_added gets the new device index first; the handle is then looked up from its
    // instance id.
    detail::joystick_added(device);
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    virtuals[index].handle = SDL_JoystickFromInstanceID(id);
    virtuals[index].id = id;
}

} // namespace

namespace test {

void set_pump_hook(void (*fn)()) {
    detail::pump_hook = fn;
}

void set_tick_function(void (*f)()) {
    detail::set_manual_tick(f);
}

void run_tick() {
    detail::run_manual_tick();
}

void press_key(uint8_t scancode, bool extended) {
    push_key(scancode, extended, true);
}
void release_key(uint8_t scancode, bool extended) {
    push_key(scancode, extended, false);
}

// pump runs between the press and the release, so the two events are not queued together.
void tap_key(uint8_t scancode, bool extended) {
    press_key(scancode, extended);
    pump();
    release_key(scancode, extended);
    delay_ms(31); // until the release goes out without a frame shown
}

// Only relative motion is set, tagged with kTestMouseId as its device.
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
    // 1 gives left and 2 gives right; any other number gives middle.
    e.button.button = uint8_t(button == 1   ? SDL_BUTTON_LEFT
                              : button == 2 ? SDL_BUTTON_RIGHT
                                            : SDL_BUTTON_MIDDLE);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void attach_joystick(int index) {
    attach(index, false);
}

void attach_pad(int index) {
    attach(index, true);
}

// map follows PadButton's order. The chosen SDL controller button number is used as the raw
// virtual button index, which fits because attach gives pads their buttons in SDL's controller
// order.
void pad_button(int index, PadButton b, bool down) {
    static const SDL_GameControllerButton map[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    joystick_button(index, map[int(b)], down);
}

// Same for axes: PadAxis indexes map, and the SDL axis number is the virtual axis index.
void pad_axis(int index, PadAxis a, int16_t value) {
    static const SDL_GameControllerAxis map[] = {
        SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
        SDL_CONTROLLER_AXIS_RIGHTY};
    joystick_axis(index, map[int(a)], value);
}

// Pushes a focus event carrying the window's id; with no window, nothing is pushed.
void window_focus(bool on) {
    SDL_Window *w = detail::window();
    if (!w) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}

// pump after resizing lets the resulting events be handled before the call returns.
void resize_window(int w, int h) {
    SDL_Window *win = detail::window();
    if (!win) return;
    SDL_SetWindowSize(win, w, h);
    pump();
}

bool pointer_captured() {
    return detail::pointer_captured();
}

const char *window_title() {
    SDL_Window *w = detail::window();
    return w ? SDL_GetWindowTitle(w) : "";
}

void record_presentations() {
    detail::record_presentations(true);
}

std::vector<double> presentations() {
    return detail::presentations();
}

// Each slot in use is first reported removed, then its device index is found by instance id and
// detached. The slot is cleared even if no index matched.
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

// An index outside 0..1 or an empty slot is ignored without notice; joystick_button below does the
// same.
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

// Both save functions return false, writing nothing, when no picture is available; otherwise they
// return write_png's result.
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
