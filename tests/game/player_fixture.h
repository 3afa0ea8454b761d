// Shared set-up of the ship, controls, things and items tests: a frame to draw
// into, hand-made kinds on the type lists, ships with plain sprites, and small
// script and picture files in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/player.h"
#include "graph/graph.h"
#include "runtime/keyboard.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "support/fatal.h"

namespace fixture {

// newblock takes inclusive corners, so (w-1, h-1) gives a w x h block; every pixel is set to the
// colour, and the caller frees the block with freeblock.
inline Block *Bloque(int16_t w, int16_t h, uint8_t color = 5) {
    Block *b = newblock(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1));
    std::memset(block_pixels(b), color, size_t(w) * size_t(h));
    return b;
}

// The record is zeroed, so every field not set by the caller is 0 or null. Its name is copied with
// snprintf, which cuts it to the name field's size. It is put in the list, where the type-freeing
// calls in TearDown find it.
template <class T> T *Nuevo(T **lista, const char *name) {
    T *t = static_cast<T *>(emalloc(sizeof(T)));
    std::memset(t, 0, sizeof(T));
    std::snprintf(t->name, sizeof t->name, "%s", name);
    list_insert(lista, t);
    return t;
}

// Every kind made here does 3 damage and has two identical w x h sprites, so its animation has two
// frames.
inline TipoDisparo *TipoDisparoDe(const char *name, int32_t direccion, int16_t w = 4, int16_t h = 6,
                                  int32_t retardo = 0, int32_t numDisparos = 1,
                                  int32_t velocidad = 5) {
    TipoDisparo *t = Nuevo(&ListaTiposDisparo, name);
    t->Direccion = direccion;
    t->TimeRetardo = retardo;
    t->NumDisparos = numDisparos;
    t->Velocidad = velocidad;
    t->Daño = 3;
    t->NumSpr = 2;
    t->Spr[0] = Bloque(w, h);
    t->Spr[1] = Bloque(w, h);
    return t;
}

// An upward special kind with one sprite; its damage stays 0 unless the test sets it.
inline TipoDSpecial *TipoDSpecialDe(const char *name, int16_t w = 6, int16_t h = 10) {
    TipoDSpecial *t = Nuevo(&ListaTiposDSpecial, name);
    t->Direccion = DSP_UP;
    t->NumSpr = 1;
    t->Spr[0] = Bloque(w, h);
    return t;
}

// Sprite i gets colour 10 + i, so a test can tell from a pixel which animation frame was drawn.
inline TipoCosa *TipoCosaDe(const char *name, int32_t retardo, int32_t vida, int32_t numSpr,
                            int32_t velocidad = 0, int16_t w = 8, int16_t h = 8) {
    TipoCosa *t = Nuevo(&ListaTiposCosa, name);
    t->TimeRetardo = retardo;
    t->Vida = vida;
    t->NumSpr = numSpr;
    for (int i = 0; i < numSpr; i++) t->Spr[i] = Bloque(w, h, uint8_t(10 + i));
    t->Velocidad = velocidad;
    return t;
}

// Follows next to the end, so an empty (null) list counts 0.
inline int Cuenta(const Node *n) {
    int k = 0;
    for (; n; n = n->next) k++;
    return k;
}
// Counts any record list through its Node view.
template <class T> int Cuenta(T *lista) {
    return Cuenta(reinterpret_cast<const Node *>(lista));
}

// Nodes of a front-inserted list in creation order.
template <class T> std::vector<T *> EnOrden(T *lista) {
    // Inserting each node at the front reverses the order: a list built as C, B, A by front
    // insertion of A, B, C comes back as A, B, C.
    std::vector<T *> v;
    for (T *n = lista; n; n = n->next) v.insert(v.begin(), n);
    return v;
}

// Writes an 8-bit PCX picture of one colour (width even).
inline void EscribePcx(const std::filesystem::path &ruta, int w, int h, uint8_t color) {
    // Header of 128 bytes. The window fields hold w-1 and h-1 in little-endian order, with one
    // plane of w bytes per line.
    std::vector<uint8_t> d(128, 0);
    d[0] = 10, d[1] = 5, d[2] = 1, d[3] = 8;
    d[8] = uint8_t(w - 1), d[9] = uint8_t((w - 1) >> 8);
    d[10] = uint8_t(h - 1), d[11] = uint8_t((h - 1) >> 8);
    d[65] = 1;
    d[66] = uint8_t(w), d[67] = uint8_t(w >> 8);
    // Each pixel is written as a run of length one (0xC1) followed by its colour, then the 0x0C
    // marker and a 768-byte palette.
    for (int i = 0; i < w * h; i++) d.push_back(0xC1), d.push_back(color);
    d.push_back(0x0C);
    for (int i = 0; i < 768; i++) d.push_back(uint8_t(i * 7));
    std::FILE *f = std::fopen(ruta.c_str(), "wb");
    std::fwrite(d.data(), 1, d.size(), f);
    std::fclose(f);
}

// Binary mode writes the text exactly, with no newline translation.
inline void EscribeTexto(const std::filesystem::path &ruta, const std::string &texto) {
    std::FILE *f = std::fopen(ruta.c_str(), "wb");
    std::fwrite(texto.data(), 1, texto.size(), f);
    std::fclose(f);
}

// Gives a ship w x h sprites and the state of normal play at (x, y).
inline void PreparaPlayer(Player *p, int16_t x, int16_t y, int16_t w = 32, int16_t h = 40) {
    // Each of the ship's sprites is freed and replaced, so the same ship can be prepared again
    // inside a test, as the loops in player_test.cpp do.
    p->NumSpr = NUM_SPR_PLAYER;
    for (Block *&s : p->Spr) {
        freeblock(s);
        s = Bloque(w, h, 20);
    }
    p->x = x;
    p->y = y;
    // Frame 8, speed 8, three lives, full energy and the up weapon at level 1: the state of normal
    // play in 640x480.
    p->Frame = 8;
    p->Velocidad = 8;
    p->Vidas = 3;
    p->Energia = 100;
    p->Armas[ARMA_UP].Nivel = 1;
}

// Frees the sprites and every satellite, then zeroes the whole ship, names and counters included.
inline void LiberaPlayerEntero(Player *p) {
    for (Block *&s : p->Spr) {
        freeblock(s);
        s = nullptr;
    }
    while (p->ListaSatelites) list_delete(&p->ListaSatelites, p->ListaSatelites);
    std::memset(p, 0, sizeof(Player));
}

// A 640x480 (or 320x200) frame, empty lists and two blank ships out of the game.
class Mundo : public ::testing::Test {
  protected:
    void SetUp() override { Prepara(MODO_640x480); }
    // MODO is set first and gestiona_modo_video runs next, so the XMAX and YMAX read on the
    // following lines belong to the new mode. The old frame is freed, so Prepara may run again
    // inside a test.
    void Prepara(int16_t modo) {
        MODO = modo;
        gestiona_modo_video();
        freeblock(virtual_);
        virtual_ = newblock(0, 0, static_cast<int16_t>(XMAX - 1), static_cast<int16_t>(YMAX - 1));
        abuf = block_pixels(virtual_);
        std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
        // No key is held at the start of a test.
        std::memset(RASTREO, 0, sizeof RASTREO);
        GameOver = 0;
        INVULNERABLE = 0;
        ContadorEntrada = 0;
        CanalCosa = 4;
        std::memset(&Player1, 0, sizeof Player1);
        std::memset(&Player2, 0, sizeof Player2);
        std::memset(&StructMenus, 0, sizeof StructMenus);
    }
    // The kinds are freed first, then the enemies and the ships, and the frame last.
    void TearDown() override {
        LiberaTiposCosa();
        LiberaTiposItem();
        LiberaTiposDisparo();
        LiberaTiposDSpecial();
        while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
        LiberaPlayerEntero(&Player1);
        LiberaPlayerEntero(&Player2);
        freeblock(virtual_);
        virtual_ = nullptr;
        abuf = nullptr;
    }
    // A scratch directory, made the current one for the test (the scripts and
    // pictures are read by relative names).
    std::filesystem::path Directorio() {
        // The directory is made only on the first call. The process id and the per-process counter
        // give each test its own directory, and the working directory changes to it.
        if (dir_.empty()) {
            static int n = 0;
            dir_ = std::filesystem::temp_directory_path() /
                   ("zoltam_worldb_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
            std::filesystem::create_directories(dir_);
            previo_ = std::filesystem::current_path();
            std::filesystem::current_path(dir_);
        }
        return dir_;
    }
    // The old working directory is restored before the scratch one is removed, since the process
    // must not be inside a directory when it is deleted.
    ~Mundo() override {
        if (!dir_.empty()) {
            std::filesystem::current_path(previo_);
            std::filesystem::remove_all(dir_);
        }
    }

  private:
    std::filesystem::path dir_, previo_;
};

} // namespace fixture
