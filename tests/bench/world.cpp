// One busy stage frame at 640x480: background, 100 enemies (drawing, shadows,
// animation, firing, movement), 300 shots with their collisions, 50 things, and
// both ships with two satellites each.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/movement.h"
#include "game/player.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

namespace {

// Builds a w by h block holding a filled ellipse of colour c on 0. Doubled, centred coordinates
// keep the test in integers: for w = h = 8, the corner pixel gives dx = dy = -7, so 3136 + 3136 =
// 6272 > 4096 and it stays 0; pixel (3,3) gives dx = dy = -1, so 128 ≤ 4096 and it takes c.
Block *disco(int w, int h, uint8_t c) {
    Block *b = newblock(0, 0, int16_t(w - 1), int16_t(h - 1));
    uint8_t *p = block_pixels(b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
            p[y * w + x] = dx * dx * h * h + dy * dy * w * w <= w * w * h * h ? c : 0;
        }
    return b;
}

// Allocates a zeroed T, so every field the caller leaves unset reads 0, copies the name into
// t->name and links it into the given list. The name must fit t->name.
template <class T> T *tipo(T **lista, const char *name) {
    T *t = static_cast<T *>(emalloc(sizeof(T)));
    memset(static_cast<void *>(t), 0, sizeof(T));
    strcpy(t->name, name);
    list_insert(lista, t);
    return t;
}

// The stage's types, sprites and lookup tables, built once and kept for every measured frame.
struct Mundo {
    Block *fondo;
    TipoEnemigo *nave;
    TipoMovimiento *zigzag;
    TipoDisparo *bala, *metralla, *satelite;
    TipoCosa *explo;

    Mundo() {
        MODO = MODO_640x480;
        gestiona_modo_video();
        virtual_ = newblock(0, 0, 639, 479);
        abuf = block_pixels(virtual_);
        // The background is twice the screen's height. Its colours cycle through 130..136 every 80
        // pixels, so each 640-pixel row holds eight bands.
        fondo = newblock(0, 0, 639, 959);
        for (int i = 0; i < 640 * 960; ++i) block_pixels(fondo)[i] = uint8_t(130 + (i / 80) % 7);
        // The shadow table halves a colour and the transparency table averages two: 10 over 21
        // gives 15.
        for (int i = 0; i < 256; ++i) _Sombra[i] = uint16_t(i / 2);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) _ValTransp[a][b] = uint16_t((a + b) / 2);

        explo = tipo(&ListaTiposCosa, "EXPLO");
        explo->NumSpr = 3;
        // Three growing discs: 16, 20 and 24 pixels across, in colours 40, 41 and 42.
        for (int i = 0; i < 3; ++i) explo->Spr[i] = disco(16 + 4 * i, 16 + 4 * i, uint8_t(40 + i));
        explo->Vida = 1000;
        explo->Transparente = 1;
        tipo(&ListaTiposCosa, "EXPLOSION_PEQUE")->Spr[0] = disco(8, 8, 43);
        tipo(&ListaTiposCosa, "HUMO")->Spr[0] = disco(8, 8, 44);

        bala = tipo(&ListaTiposDisparo, "BALA");
        bala->NumDisparos = 1;
        bala->Direccion = DIR_DIRIGIDO;
        bala->Velocidad = 3;
        bala->Daño = 1;
        bala->TipoExplosion = explo;
        bala->NumSpr = 2;
        bala->Spr[0] = disco(8, 8, 62);
        bala->Spr[1] = disco(8, 8, 63);
        bala->TimeRetardo = 1;
        metralla = tipo(&ListaTiposDisparo, "METRALLETA_UP");
        metralla->NumDisparos = 1;
        metralla->Direccion = DIR_UP;
        metralla->Velocidad = 10;
        metralla->Daño = 5;
        metralla->TipoExplosion = explo;
        metralla->NumSpr = 2;
        metralla->Spr[0] = disco(6, 12, 60);
        metralla->Spr[1] = disco(6, 12, 61);
        metralla->Transparente = 1;
        satelite = tipo(&ListaTiposDisparo, "SATELITE");
        satelite->Direccion = DIR_CIRCULAR;
        satelite->Velocidad = 7;
        satelite->Daño = 1;
        satelite->TipoExplosion = explo;
        satelite->NumSpr = 1;
        satelite->Spr[0] = disco(12, 12, 70);

        zigzag = tipo(&ListaTiposMovimiento, "ZIGZAG");
        zigzag->Pasos[0] = MOV_LEFT_TO_RIGHT;
        zigzag->Pasos[1] = MOV_RIGHT_TO_LEFT;
        zigzag->Pasos[2] = MOV_LOOP;

        nave = tipo(&ListaTiposEnemigos, "NAVE");
        nave->TimeRetardo = 1;
        nave->NumSprNormal = 2;
        nave->SprNormal[0] = disco(32, 32, 80);
        nave->SprNormal[1] = disco(32, 32, 81);
        nave->Velocidad = 2;
        nave->Vida = 30000;
        nave->RetardoDisparo = 60;
        nave->NumExplosiones = 3;
        nave->TipoExplosion = explo;
        nave->TipoDisparo = bala;
        nave->Colision = 1;
        nave->Puntuacion = 10;

        // Each player is zeroed whole before filling, so no state is left from an earlier run.
        // Player 1's sprites use colour 22 and player 2's use 30.
        for (Player *p : {&Player1, &Player2}) {
            memset(static_cast<void *>(p), 0, sizeof *p);
            p->NumSpr = NUM_SPR_PLAYER;
            for (Block *&b : p->Spr) b = disco(48, 48, p == &Player1 ? 22 : 30);
            p->Frame = 8;
            p->Vidas = 3;
            p->Energia = 100;
            p->Proteccion = 1;
            p->Armas[ARMA_UP].Tipo = metralla;
            p->Armas[ARMA_UP].Nivel = 1;
        }
        Player1.x = 160;
        Player2.x = 440;
        Player1.y = Player2.y = 380;
    }

    // The populations of the busy frame, rebuilt before every measured frame.
    void Puebla() {
        while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
        while (ListaDisparos) list_delete(&ListaDisparos, ListaDisparos);
        while (ListaDisparosEnemigos) list_delete(&ListaDisparosEnemigos, ListaDisparosEnemigos);
        while (ListaCosas) list_delete(&ListaCosas, ListaCosas);
        // Each player's satellite list is emptied before two new satellites are made, so the count
        // stays at two on every rebuild.
        for (Player *p : {&Player1, &Player2}) {
            while (p->ListaSatelites) list_delete(&p->ListaSatelites, p->ListaSatelites);
            CreaDisparoEspecialPlayer(p, satelite);
            CreaDisparoEspecialPlayer(p, satelite);
            p->Proteccion = 1;
            p->ContadorFase = 0;
        }
        // A 10 by 10 grid of enemies 50 pixels apart across and 30 down. For example, i = 23 gives
        // x = 70 + 3·50 = 220 and y = 10 + 2·30 = 70.
        for (int i = 0; i < 100; ++i)
            CreaEnemigo(int16_t(70 + (i % 10) * 50), int16_t(10 + (i / 10) * 30), nave, zigzag);
        // Player shots spread over x 20..619 and y 340..459 in the lower part of the screen.
        for (int i = 0; i < 150; ++i)
            CreaDisparo(int16_t(20 + (i * 37) % 600), int16_t(340 + (i * 13) % 120), metralla, 0,
                        1);
        // Enemy shots aim at player 1 for odd i and at player 2 for even i.
        for (int i = 0; i < 150; ++i) {
            CreaDisparoEnemigo(int16_t(20 + (i * 41) % 600), int16_t(200 + (i * 7) % 100), bala,
                               i % 2 ? &Player1 : &Player2);
        }
        for (int i = 0; i < 50; ++i)
            CreaCosa(int16_t((i * 53) % 620), int16_t((i * 29) % 460), explo);
    }

    // The background is drawn first, so everything the later steps draw lands on top of it.
    void Frame() {
        PutFondo(240, fondo);
        GestionaEnemigosMapa();
        GestionaEnemigos();
        GestionItems();
        GestionDisparos();
        GestionDisparosEnemigos();
        GestionPlayer(&Player1);
        GestionPlayer(&Player2);
        GestionCosas();
    }
};

// The static world is built on the first run only. Repopulating happens with the clock paused, so
// only Frame is timed. Reading a pixel of abuf keeps the frame's drawing from being optimised
// away.
void BM_FrameMundoLleno(benchmark::State &state) {
    static Mundo mundo;
    for (auto _ : state) {
        state.PauseTiming();
        mundo.Puebla();
        state.ResumeTiming();
        mundo.Frame();
        benchmark::DoNotOptimize(abuf[1000]);
    }
}
BENCHMARK(BM_FrameMundoLleno)->Unit(benchmark::kMicrosecond);

} // namespace
