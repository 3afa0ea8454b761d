// Presentation, sprite blits and picture loading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "graph/graph.h"
#include "graph/transpa.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/filepak.h"

namespace {

// State shared by every benchmark here: a 640x480 frame with a repeating byte pattern, a 64x64
// disc sprite, an averaging transparency table and a halving shadow table.
struct Escena {
    Block *frame;
    Block *sprite;
    Escena() {
        MODO = MODO_640x480;
        INTERLACE = 0;
        gestiona_modo_video();
        SET_VESA();
        frame = newblock(0, 0, 639, 479);
        abuf = block_pixels(frame);
        for (int i = 0; i < 640 * 480; i++) abuf[i] = uint8_t(i * 13);
        sprite = newblock(0, 0, 63, 63);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
                // Pixels with squared distance below 900 (radius 30) get colours 1..200; the
                // corners get 0.
                block_pixels(sprite)[y * 64 + x] = d < 900 ? uint8_t(1 + d % 200) : 0;
            }
        for (int a = 0; a < 256; a++)
            for (int b = 0; b < 256; b++) _ValTransp[a][b] = uint16_t((a + b) / 2);
        for (int c = 0; c < 256; c++) _Sombra[c] = uint16_t(c / 2);
    }
};

// Built on first use. abuf is pointed back at the frame on each call, so every benchmark draws
// into the same frame.
Escena &escena() {
    static Escena e;
    abuf = block_pixels(e.frame);
    return e;
}

// Times presenting the frame and reading back the window's RGB pixels.
void BM_copy_screen_to_window(benchmark::State &state) {
    Escena &e = escena();
    int w, h;
    for (auto _ : state) {
        copy_screen(e.frame);
        std::vector<uint8_t> rgb = plat::test::window_rgb(&w, &h);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_copy_screen_to_window)->Unit(benchmark::kMicrosecond);

// x cycles 0..255, so the sprite's left edge moves from 100 to 355 and its right edge reaches at
// most 418, always inside 640.
template <void (*Blit)(int16_t, int16_t, const Block *)> void BM_sprite(benchmark::State &state) {
    Escena &e = escena();
    int16_t x = 0;
    for (auto _ : state) {
        Blit(int16_t(100 + x), 200, e.sprite);
        x = int16_t((x + 1) & 255);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_sprite<put_block0>)->Name("put_block0 64x64");
BENCHMARK(BM_sprite<put_block0_anti>)->Name("put_block0_anti 64x64");
BENCHMARK(BM_sprite<PutTrans>)->Name("PutTrans 64x64");
BENCHMARK(BM_sprite<PutSombra>)->Name("PutSombra 64x64");

// Writes a PCX file of 640x2400. Header bytes 8..11 hold the last column (639) and the last row
// (2399) little-endian, and the rest of the header is zero. Pixels are either 16-pixel runs coded
// 0xC0|16 then a value, or single bytes kept below 0xC0 so none reads as a run count. Row 0 starts
// with a run, since (0/16 + 0/8) % 3 is 0. A 12 byte and 768 palette bytes follow.
void BM_loadpcx_640x2400(benchmark::State &state) {
    ActivaFilePak(nullptr);
    // A background-like picture: runs and single pixels mixed.
    const int w = 640, h = 2400;
    std::string datos(128, '\0');
    datos[8] = char((w - 1) & 0xFF);
    datos[9] = char((w - 1) >> 8);
    datos[10] = char((h - 1) & 0xFF);
    datos[11] = char((h - 1) >> 8);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w;) {
            if ((x / 16 + y / 8) % 3 == 0) {
                datos += char(0xC0 | 16);
                datos += char(y / 10);
                x += 16;
            } else {
                datos += char((x * 7 + y) % 0xC0);
                x++;
            }
        }
    datos += char(12);
    datos += std::string(768, '\x40');
    // The process id keeps runs in parallel from sharing a file.
    std::string ruta = "/tmp/bench_fondo_" + std::to_string(getpid()) + ".pcx";
    FILE *f = std::fopen(ruta.c_str(), "wb");
    std::fwrite(datos.data(), 1, datos.size(), f);
    std::fclose(f);
    uint8_t pal[768];
    for (auto _ : state) freeblock(loadpcx(ruta.c_str(), pal));
    std::remove(ruta.c_str());
}
BENCHMARK(BM_loadpcx_640x2400)->Unit(benchmark::kMillisecond);

} // namespace
