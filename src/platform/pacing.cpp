// Frame pacing on the millisecond clock.
#include "platform/platform.h"

#include <chrono>
#include <thread>

namespace plat {

double FrameSchedule::next_due(double now) {
    due_ += period_;
    // Late: the schedule starts again from now rather than running frames back
    // to back until it has caught up.
    if (now > due_) due_ = now;
    return due_;
}

void wait_until_ms(double due) {
    for (;;) {
        pump();
        double left = due - now_ms();
        if (left <= 0) break;
        // short slices keep input and the window answering; the last one is exact
        double slice = left < 2.0 ? left : 2.0;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(slice));
    }
}

void pace_frame(FrameSchedule &schedule) {
    wait_until_ms(schedule.next_due(now_ms()));
}

} // namespace plat
