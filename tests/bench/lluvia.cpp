// A stage frame's weather and mothership: 1000 rain drops, and a ten-part
// mothership walked, drawn and tested for hits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/cosas.h"
#include "game/globales.h"
#include "game/lluvia.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

namespace {

// Stands in for the picture loader. It reads WxH from the name after the last '/', e.g.
// "32x32.pcx" gives 32x32, and keeps 16x16 when the name does not parse. Every seventh pixel is 0
// and the rest are 30; the palette argument is ignored.
Block *PcxFicticio(const char *name, uint8_t *) {
    int w = 16, h = 16;
    const char *base = std::strrchr(name, '/');
    std::sscanf(base ? base + 1 : name, "%dx%d", &w, &h);
    Block *b = newblock(0, 0, int16_t(w - 1), int16_t(h - 1));
    for (int i = 0; i < w * h; i++) block_pixels(b)[i] = uint8_t(i % 7 ? 30 : 0);
    return b;
}

struct Escena {
    Block *frame;
    Escena() {
        MODO = MODO_640x480;
        gestiona_modo_video();
        frame = newblock(0, 0, 639, 479);
        abuf = block_pixels(frame);
        for (int a = 0; a < 256; a++)
            for (int b = 0; b < 256; b++) _ValTransp[a][b] = uint16_t((a + b) / 2);
        for (int c = 0; c < 256; c++) _Sombra[c] = uint16_t(c / 2);
        InitLluvia();
        // A fixed seed makes the sky the same on every run.
        srand(7);
        // A full sky: every drop in use, at a random stage of its fall.
        for (int i = 0; i < 8 * MAX_GOTAS; i++) GestionaLluvia();
        Lluvia.Rayo = 0;
    }
    // Restores a plain colour-90 frame after a benchmark has drawn on it.
    void Fondo() { std::memset(abuf, 90, 640 * 480); }
};

Escena &LaEscena() {
    static Escena e;
    return e;
}

// A main body with nine sub-parts on two levels, on screen.
void PreparaNodriza() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    auto dir =
        std::filesystem::temp_directory_path() / ("zoltam_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    loadpcx_modos = PcxFicticio;
    TipoCosa *e = static_cast<TipoCosa *>(emalloc(sizeof(TipoCosa)));
    std::memset(e, 0, sizeof *e);
    std::snprintf(e->name, sizeof e->name, "EXPLO");
    list_insert(&ListaTiposCosa, e);
    std::string s;
    // The sprite name doubles as the size for PcxFicticio: CUERPO gets 160x120 and PIEZA 32x32.
    for (const char *p : {"CUERPO 160x120", "PIEZA 32x32"}) {
        char nombre[20], spr[20];
        std::sscanf(p, "%19s %19s", nombre, spr);
        s += std::string("[ ") + nombre + " ]\nNumSprNormal: 1\nNameSpr: " + spr +
             ".pcx\nNumSprDisparo: 0\nNumSprMuerto: 0\nVelocidad: 0\nVida: 30000\n"
             "RetardoDisparo: 9\nTipoDisparo: NONE\nNumExplosiones: 2\nTipoExplosion: EXPLO\n"
             "Colision: YES\nPrincipal: NO\nMovimiento: NINGUNO\nPuntuacion: 1\n";
    }
    FILE *f = std::fopen("nodrizas.scr", "wb");
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
    // An untyped root at 320,50 holds a body, three pieces at x offsets -40, 40 and 120, and two
    // sub-pieces under each. That makes 1 + 3 + 6 = 10 parts.
    CreaNodriza(&ListaNodrizasPantalla, nullptr, 320, 50, nullptr, nullptr);
    NodoNodriza *root = ListaNodrizasPantalla;
    NodoNodriza *m = CreaNodriza(&root, root, 240, 100, Load_Tipo_Nodrizahehe("CUERPO"), nullptr);
    for (int i = 0; i < 3; i++) {
        NodoNodriza *c = CreaNodriza(&m, m, 0, 0, Load_Tipo_Nodrizahehe("PIEZA"), nullptr);
        c->OffsetX = int16_t(-40 + 80 * i);
        c->OffsetY = 120;
        for (int j = 0; j < 2; j++) {
            NodoNodriza *n = CreaNodriza(&c, c, 0, 0, Load_Tipo_Nodrizahehe("PIEZA"), nullptr);
            n->OffsetX = int16_t(j * 20);
            n->OffsetY = 34;
        }
    }
    // Both players are put at 1000,1000, well away from the parts.
    Player1.x = Player2.x = 1000;
    Player1.y = Player2.y = 1000;
}

// Counts a node and all its descendants. On the tree above it gives 11, the root included.
int Partes(const NodoNodriza *n) {
    int k = 1;
    for (const NodoNodriza *c = n->PrimerHijo; c; c = c->next) k += Partes(c);
    return k;
}

// Each iteration advances every drop of the full sky by one step. The counter reports how many
// drops were in use.
void BM_Lluvia1000Gotas(benchmark::State &state) {
    Escena &e = LaEscena();
    for (auto _ : state) {
        GestionaLluvia();
        benchmark::DoNotOptimize(abuf[1000]);
    }
    e.Fondo();
    state.counters["gotas"] = Lluvia.NumGotas;
}
BENCHMARK(BM_Lluvia1000Gotas)->Unit(benchmark::kMicrosecond);

void BM_FrameLluviaYNodriza10Partes(benchmark::State &state) {
    Escena &e = LaEscena();
    PreparaNodriza();
    for (auto _ : state) {
        GestionaNodrizas(ListaNodrizasPantalla);
        GestionaLluvia();
        benchmark::DoNotOptimize(abuf[1000]);
    }
    e.Fondo();
    // One is taken off for the untyped root, leaving 10.
    state.counters["partes"] = Partes(ListaNodrizasPantalla) - 1;
}
BENCHMARK(BM_FrameLluviaYNodriza10Partes)->Unit(benchmark::kMicrosecond);

} // namespace
