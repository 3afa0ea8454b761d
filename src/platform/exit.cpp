// Leaving the program: exit hooks, then the window, then the process.
#include "platform/internal.h"
#include "platform/platform.h"

#include <cstdlib>
#include <vector>

namespace plat {
namespace {
std::vector<void (*)()> &hooks() {
    static std::vector<void (*)()> h;
    return h;
}
} // namespace

void register_exit_hook(void (*hook)()) {
    if (hook) hooks().push_back(hook);
}

void exit_program(int status) {
    static bool leaving = false;
    if (!leaving) {
        leaving = true;
        // The tick may mix sound: it stops before the hooks close the audio.
        detail::stop_tick_for_exit();
        auto &h = hooks();
        while (!h.empty()) {
            void (*hook)() = h.back();
            h.pop_back();
            hook();
        }
        close_display();
        SDL_Quit();
    }
    std::fflush(stdout);
    std::exit(status);
}

} // namespace plat
