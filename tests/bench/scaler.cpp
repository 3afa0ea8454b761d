// The platform's own scaler: a whole 640x480 frame drawn into windows of three
// sizes in each mode, beside a memcpy of the window's bytes timed in the same
// iterations (so that both see the same load), both in CPU time; "ratio" is
// scaler / memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/scaler.h"

namespace {

// The thread's own CPU time: the machine is shared, wall time is not ours.
struct Reloj {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Reloj>;
    static time_point now() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

void BM_Scaler(benchmark::State &state, plat::Scaling modo, int ow, int oh) {
    const int sw = 640, sh = 480;
    std::vector<uint8_t> src(size_t(sw) * sh);
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i * 0x010307);
    uint32_t semilla = 1;
    for (size_t i = 0; i < src.size(); ++i) { // runs of a colour, as the game's pictures
        semilla = semilla * 1103515245u + 12345u;
        src[i] = (semilla >> 16) % 4 ? src[i ? i - 1 : 0] : uint8_t(semilla >> 24);
    }
    plat::ScalePlan p = plat::plan_scale(modo, ow, oh, sw, sh);
    std::vector<uint32_t> ventana(size_t(ow) * oh), otra(ventana.size(), 0xFF102030u);
    using reloj = Reloj;
    double t_escala = 0, t_copia = 0;
    for (auto _ : state) {
        auto a = reloj::now();
        plat::scale_indexed(p, src.data(), sw, lut, ventana.data(), ow, nullptr);
        benchmark::ClobberMemory();
        auto b = reloj::now();
        std::memcpy(ventana.data(), otra.data(), ventana.size() * 4);
        benchmark::ClobberMemory();
        auto c = reloj::now();
        t_escala += std::chrono::duration<double>(b - a).count();
        t_copia += std::chrono::duration<double>(c - b).count();
    }
    double n = double(state.iterations());
    state.counters["scale_ms"] = 1e3 * t_escala / n;
    state.counters["memcpy_ms"] = 1e3 * t_copia / n;
    state.counters["ratio"] = t_escala / t_copia;
}

int registra = [] {
    const struct {
        const char *nombre;
        plat::Scaling modo;
    } modos[] = {{"smooth", plat::Scaling::Smooth},
                 {"integer", plat::Scaling::Integer},
                 {"nearest", plat::Scaling::Nearest}};
    const int ventanas[][2] = {{640, 480}, {1440, 1080}, {1920, 1080}};
    for (auto &m : modos)
        for (auto &v : ventanas)
            benchmark::RegisterBenchmark((std::string("BM_Scaler/") + m.nombre + "/" +
                                          std::to_string(v[0]) + "x" + std::to_string(v[1]))
                                             .c_str(),
                                         BM_Scaler, m.modo, v[0], v[1])
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
