// Set-up shared by the mothership, special weapon and rain tests: a 640x480
// frame, sprites that come from their names ("100x80_30.pcx"), a scratch folder
// made current, explosion kinds on the thing list, the three mothership roots and
// a "nodrizas.scr" of a few part kinds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/movement.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "game/support/mundo.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "support/fatal.h"
#include "support/salida_fatal.h"

#include <unistd.h>

namespace nodrizas_test {

// Makes a zeroed record of type T, copies the name with snprintf (cut to fit the field) and puts
// the record on the given list.
template <class T> T *NuevoTipo(T **lista, const char *name) {
    T *t = static_cast<T *>(emalloc(sizeof(T)));
    std::memset(static_cast<void *>(t), 0, sizeof(T));
    std::snprintf(t->name, sizeof t->name, "%s", name);
    list_insert(lista, t);
    return t;
}

// A thing kind with life 5 and three solid sprites of w by h in colours 60, 61 and 62.
inline TipoCosa *Cosa_(const char *name, int w = 10, int h = 10) {
    TipoCosa *t = NuevoTipo(&ListaTiposCosa, name);
    t->Vida = 5;
    t->NumSpr = 3;
    for (int i = 0; i < 3; i++) t->Spr[i] = mundo::BloqueSolido(w, h, uint8_t(60 + i));
    return t;
}

// Counts the things on ListaCosas whose kind is t.
inline int CuentaCosas(const TipoCosa *t) {
    int k = 0;
    for (Cosa *c = ListaCosas; c; c = c->next) k += c->Tipo == t;
    return k;
}

// Counts direct children only, not deeper parts.
inline int CuentaHijos(const NodoNodriza *n) {
    int k = 0;
    for (NodoNodriza *c = n->PrimerHijo; c; c = c->next) k++;
    return k;
}

// One part kind for nodrizas.scr; the defaults give a colliding, unmoving, unarmed part with two
// "EXPLO" explosions.
struct Pieza {
    const char *name;
    const char *sprite;
    int vida;
    const char *muerto = nullptr; // wreck sprite, none when null
    const char *colision = "YES";
    const char *movimiento = "NINGUNO";
    const char *explosion = "EXPLO";
    int explosiones = 2;
    int puntos = 5;
    const char *disparo = "NONE";
    int velocidad = 4;
};

// Writes one script record; a wreck sprite gives NumSprMuerto 1 and its own NameSpr line,
// otherwise 0, and every record says "Principal: NO" and ends with a blank line.
inline std::string Registro(const Pieza &p) {
    std::string s =
        std::string("[ ") + p.name + " ]\nNumSprNormal: 1\nNameSpr: " + p.sprite +
        "\nNumSprDisparo: 0\nNumSprMuerto: " + (p.muerto ? "1\nNameSpr: " : "0") +
        (p.muerto ? p.muerto : "") + "\nVelocidad: " + std::to_string(p.velocidad) +
        "\nVida: " + std::to_string(p.vida) + "\nRetardoDisparo: 9\nTipoDisparo: " + p.disparo +
        "\nNumExplosiones: " + std::to_string(p.explosiones) + "\nTipoExplosion: " + p.explosion +
        "\nColision: " + p.colision + "\nPrincipal: NO\nMovimiento: " + p.movimiento +
        "\nPuntuacion: " + std::to_string(p.puntos) + "\n\n";
    return s;
}

// Built once on first call; the entries set the fields in order from name to points, so shot kind
// and speed keep their defaults, and MOVIL uses the "BAJA" pattern that SetUp creates.
inline const std::vector<Pieza> &PiezasBase() {
    static const std::vector<Pieza> v = {
        {"CUERPO", "100x80_30.pcx", 250, nullptr, "YES", "NINGUNO", "EXPLO_CUERPO", 3, 50},
        {"TORRETA", "20x20_31.pcx", 30, "20x20_40.pcx", "YES", "NINGUNO", "EXPLO_TORRETA", 2, 7},
        {"ALA", "30x10_32.pcx", 40, nullptr, "YES", "NINGUNO", "EXPLO_ALA", 1, 3},
        {"ADORNO", "10x10_33.pcx", 40, nullptr, "NO", "NINGUNO", "EXPLO_ALA", 1, 3},
        {"MOVIL", "100x80_34.pcx", 100, nullptr, "YES", "BAJA", "EXPLO_CUERPO", 3, 50},
    };
    return v;
}

class MundoNodrizas : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and a counter give each test its own scratch folder; making it current
        // lets relative names such as "nodrizas.scr" and "nave.nod" resolve there.
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zoltam_worldc_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(dir_);
        previo_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        mundo::PreparaModo(MODO_640x480);
        mundo::UsaSpritesFicticios();
        // Memory in use is noted after the mode and sprites are set up, so TearDown checks that
        // everything allocated later is given back.
        memoria_ = MemUsed;
        std::memset(&StructMenus, 0, sizeof StructMenus);
        std::memset(static_cast<void *>(&Player1), 0, sizeof Player1);
        std::memset(static_cast<void *>(&Player2), 0, sizeof Player2);
        mundo::AparcaPlayer(&Player1);
        mundo::AparcaPlayer(&Player2);
        TEMBLOR_PANTALLA = 0;
        PosMapaTotal = 0;
        // The explosion kinds are created before the script is written, since its records name
        // them.
        explo = Cosa_("EXPLO");
        exploCuerpo = Cosa_("EXPLO_CUERPO", 40, 40);
        exploTorreta = Cosa_("EXPLO_TORRETA");
        exploAla = Cosa_("EXPLO_ALA");
        humo = Cosa_("HUMO", 6, 6);
        peque = Cosa_("EXPLOSION_PEQUE");
        grande = Cosa_("EXPLOSION_GRANDE", 60, 60);
        TipoMovimiento *baja = NuevoTipo(&ListaTiposMovimiento, "BAJA");
        baja->Pasos[0] = MOV_UP_TO_DOWN;
        EscribeScript(PiezasBase());
        // The three roots sit at (320, 50) with no kind; parts hang under them.
        CreaNodriza(&ListaNodrizas, nullptr, 320, 50, nullptr, nullptr);
        CreaNodriza(&ListaNodrizasPantalla, nullptr, 320, 50, nullptr, nullptr);
        CreaNodriza(&ListaNodrizasMapa, nullptr, 320, 50, nullptr, nullptr);
    }

    void TearDown() override {
        // Reader state goes first, then each root's tree and the root itself, then enemies, the
        // world, the menu life bar and the players' sprites, all before memory is compared.
        LiberaLecturaNodrizas();
        for (NodoNodriza **r : {&ListaNodrizas, &ListaNodrizasPantalla, &ListaNodrizasMapa}) {
            BorraArbol(r);
            list_delete(r, *r);
        }
        while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
        mundo::LiberaMundo();
        freeblock(StructMenus.VidaNodriza);
        StructMenus.VidaNodriza = nullptr;
        for (Player *p : {&Player1, &Player2})
            for (Block *&b : p->Spr) {
                freeblock(b);
                b = nullptr;
            }
        EXPECT_EQ(MemUsed, memoria_) << "blocks left behind";
        // Freed after the memory check, so it takes no part in the comparison.
        freeblock(virtual_);
        virtual_ = nullptr;
        abuf = nullptr;
        std::filesystem::current_path(previo_);
        std::filesystem::remove_all(dir_);
    }

    // Writes a heading line and then one record per part as "nodrizas.scr" in the current folder.
    void EscribeScript(const std::vector<Pieza> &piezas) {
        std::string s = "Piezas de las naves nodriza\n\n";
        for (const Pieza &p : piezas) s += Registro(p);
        Escribe("nodrizas.scr", s);
    }
    // Writes the bytes unchanged in binary mode, under the given name in the current folder.
    void Escribe(const char *nombre, const std::string &contenido) {
        std::FILE *f = std::fopen(nombre, "wb");
        std::fwrite(contenido.data(), 1, contenido.size(), f);
        std::fclose(f);
    }

    // A part of the given kind under a parent (a root or another part).
    NodoNodriza *Parte(NodoNodriza *padre, const char *tipo, int16_t x, int16_t y) {
        TipoNodriza *t = Load_Tipo_Nodrizahehe(tipo);
        EXPECT_NE(t, nullptr) << tipo;
        NodoNodriza *n = CreaNodriza(&padre, padre, x, y, t, nullptr);
        // Only a part under another part takes x and y as offsets; under a root they stay plain
        // positions.
        if (padre->Padre) {
            n->OffsetX = x;
            n->OffsetY = y;
        }
        return n;
    }
    NodoNodriza *EnPantalla(const char *tipo, int16_t x, int16_t y) {
        return Parte(ListaNodrizasPantalla, tipo, x, y);
    }

    // The thing kinds made in SetUp, for tests that count explosions and smoke by kind.
    TipoCosa *explo, *exploCuerpo, *exploTorreta, *exploAla, *humo, *peque, *grande;
    TrapFatal trap_;

  private:
    // MemUsed as noted in SetUp, compared again in TearDown.
    int32_t memoria_ = 0;
    std::filesystem::path dir_, previo_;
};

} // namespace nodrizas_test
