// The periodic tick on a thread of its own.
#include "platform/internal.h"
#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace plat {
namespace {

std::thread worker;
std::mutex mtx;
std::condition_variable cv;
bool running = false; // guarded by mtx
std::atomic<void (*)()> fn{nullptr};
bool manual = false; // tests run the tick by hand; no thread is started
bool atexit_done = false;

void loop(double hz) {
    using clock = std::chrono::steady_clock;
    auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / hz));
    auto next = clock::now();
    std::unique_lock<std::mutex> lock(mtx);
    while (running) {
        next += period;
        if (cv.wait_until(lock, next, [] { return !running; })) break;
        lock.unlock();
        if (void (*f)() = fn.load()) f();
        lock.lock();
        // after a long stall, do not try to catch up with a burst of ticks
        if (clock::now() - next > 4 * period) next = clock::now();
    }
}

} // namespace

void stop_tick() {
    {
        std::lock_guard<std::mutex> lock(mtx);
        running = false;
    }
    cv.notify_all();
    if (worker.joinable()) {
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach(); // the tick itself ended the program
        } else {
            worker.join();
        }
    }
}

void start_tick(void (*f)(), double hz) {
    stop_tick();
    fn = f;
    if (manual || !f || hz <= 0) return;
    if (!atexit_done) {
        atexit_done = true;
        std::atexit(stop_tick);
    }
    running = true;
    worker = std::thread(loop, hz);
}

namespace detail {
void stop_tick_for_exit() {
    stop_tick();
}
} // namespace detail

namespace detail {

void set_manual_tick(void (*f)()) {
    stop_tick();
    manual = true;
    fn = f;
}

void run_manual_tick() {
    if (void (*f)() = fn.load()) f();
}

} // namespace detail
} // namespace plat
