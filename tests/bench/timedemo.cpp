// Time demos: every shipped stage demo played back by the game program itself
// ("-timedemo": unpaced, silent, every frame presented to the window's picture),
// each in a process of its own so that no earlier benchmark leaves state behind.
// Beside frames per second, each stage's frame time is given as a ratio to a
// floor measured in the same run: a memcpy of the pixel traffic one frame needs
// (the background window into the frame, the presentation into video memory,
// and the palette conversion to the window's 32-bit picture).
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Modo {
    const char *nombre;
    int w, h;
};
const Modo MODOS[] = {{"640x480", 640, 480}, {"320x200", 320, 200}};

// The three copies of one frame; buffers kept between calls.
struct Trafico {
    std::vector<uint8_t> fondo, frame, video, rgb_src, rgb;
    explicit Trafico(const Modo &m)
        : fondo(size_t(m.w) * m.h, 1), frame(fondo.size()), video(fondo.size()),
          rgb_src(fondo.size() * 4, 2), rgb(fondo.size() * 4) {}
    void copia() {
        std::memcpy(frame.data(), fondo.data(), fondo.size());
        std::memcpy(video.data(), frame.data(), frame.size());
        std::memcpy(rgb.data(), rgb_src.data(), rgb.size());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
};

// Seconds for one frame's traffic: the best of many rounds.
double Suelo(const Modo &m) {
    Trafico t(m);
    double mejor = 1e9;
    for (int r = 0; r < 200; r++) {
        auto a = std::chrono::steady_clock::now();
        t.copia();
        auto b = std::chrono::steady_clock::now();
        mejor = std::min(mejor, std::chrono::duration<double>(b - a).count());
    }
    return mejor;
}

void BM_MemcpyFloor(benchmark::State &state, Modo m) {
    Trafico t(m);
    for (auto _ : state) t.copia();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.fondo.size()) * 6);
}

void BM_TimeDemo(benchmark::State &state, Modo m, int fase) {
    std::string cmd = std::string("cd '") + ZOLTAM_GAME_DIR + "' && ./ZOLTAM -timedemo DEMOS/" +
                      m.nombre + "-FASE" + std::to_string(fase) + ".dem 2>&1";
    double suelo = Suelo(m);
    long frames = 0;
    double segundos = 0;
    for (auto _ : state) {
        FILE *p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot start the game");
            return;
        }
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        int st = pclose(p);
        long n = 0;
        double s = 0;
        size_t at = out.find(" frames, ");
        size_t ini = at == std::string::npos ? at : out.rfind('\n', at);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0 || at == std::string::npos ||
            std::sscanf(out.c_str() + (ini == std::string::npos ? 0 : ini + 1), "%ld frames, %lf s",
                        &n, &s) != 2 ||
            n <= 0 || s <= 0) {
            state.SkipWithError(("no timing from the game: " + out).c_str());
            return;
        }
        state.SetIterationTime(s);
        frames += n;
        segundos += s;
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["fps"] = frames / segundos;
    state.counters["ms_frame"] = 1000.0 * segundos / frames;
    state.counters["floor_us"] = 1e6 * suelo;
    state.counters["ratio"] = segundos / frames / suelo;
}

int registra = [] {
    for (const Modo &m : MODOS) {
        benchmark::RegisterBenchmark((std::string("BM_MemcpyFloor/") + m.nombre).c_str(),
                                     BM_MemcpyFloor, m);
        for (int f = 1; f <= 9; f++)
            benchmark::RegisterBenchmark(
                (std::string("BM_TimeDemo/") + m.nombre + "/FASE" + std::to_string(f)).c_str(),
                BM_TimeDemo, m, f)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
