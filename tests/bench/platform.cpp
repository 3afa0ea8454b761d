// The window's redraw: a palette step of a fade, and the text screen.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/testing.h"

namespace {

void BM_redraw_after_dac_change(benchmark::State &state) {
    plat::set_video_mode(640, 480);
    uint8_t *v = plat::video_memory();
    for (int i = 0; i < 640 * 480; ++i) v[i] = uint8_t(i * 7);
    plat::video_changed();
    uint8_t level = 0;
    for (auto _ : state) {
        // a fade changes all 256 entries, then the window is redrawn at the next pump
        for (int i = 0; i < 256; ++i) plat::set_dac(i, level, uint8_t(63 - level), uint8_t(i & 63));
        plat::pump();
        level = uint8_t((level + 1) & 63);
    }
}
BENCHMARK(BM_redraw_after_dac_change)->Unit(benchmark::kMicrosecond);

void BM_redraw_text_screen(benchmark::State &state) {
    plat::con_open();
    plat::con_window(1, 1, 80, 25);
    plat::con_textbackground(1);
    plat::con_clrscr();
    char line[81];
    std::memset(line, 'x', 80);
    line[80] = 0;
    for (int y = 1; y <= 24; ++y) {
        plat::con_gotoxy(1, y);
        plat::con_puts(line);
    }
    for (auto _ : state) {
        plat::con_gotoxy(1, 1);
        plat::con_puts("A");
        plat::pump();
    }
    plat::set_video_mode(640, 480); // leave the graphics screen for what runs next
}
BENCHMARK(BM_redraw_text_screen)->Unit(benchmark::kMicrosecond);

// A 640x480 frame presented to a 1920x1080 window in each scaling mode (0
// smooth, 1 integer, 2 nearest), through the path the dummy driver gets (the
// platform's own scaler). Every row changes each time, as in a scrolling stage.
void BM_present_1920x1080(benchmark::State &state) {
    plat::set_video_mode(640, 480);
    uint8_t *v = plat::video_memory();
    for (int i = 0; i < 640 * 480; ++i) v[i] = uint8_t(i * 7);
    plat::test::resize_window(1920, 1080);
    const plat::Scaling modos[] = {plat::Scaling::Smooth, plat::Scaling::Integer,
                                   plat::Scaling::Nearest};
    plat::set_scaling(modos[state.range(0)]);
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y) v[y * 640 + (y & 63)] ^= 1;
        plat::video_changed();
        plat::pump();
    }
    plat::set_scaling(plat::Scaling::Smooth);
    plat::test::resize_window(640, 480);
}
BENCHMARK(BM_present_1920x1080)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
