// Frame pacing on the millisecond clock.
#include "platform/platform.h"

#include <chrono>
#include <thread>

namespace plat {

double FrameSchedule::due(double ready) {
    // Late: the schedule starts again from now rather than running frames back
    // to back until it has caught up.
    double at = ready > next_ ? ready : next_;
    next_ = at + period_;
    return at;
}

void wait_until_ms(double due) {
    for (;;) {
        pump();
        double left = due - now_ms();
        if (left <= 0) break;
        if (left > 0.3) {
            // short slices keep input and the window answering; a sleep may
            // overrun by a little, so the last moment is not slept, but it is
            // kept short: every turn of the loop below costs a pump
            double slice = left - 0.2 < 2.0 ? left - 0.2 : 2.0;
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(slice));
        } else {
            std::this_thread::yield();
        }
    }
}

void pace_frame(FrameSchedule &schedule) {
    wait_until_ms(schedule.due(now_ms()));
}

} // namespace plat
