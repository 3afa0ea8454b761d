/*
 * Runs a stage without a window. PreparaDatos writes the scripts, then draws a picture for each
 * sprite name with one generated palette, plus the player ship frames, menu pictures, background,
 * shade tables and a map with the given enemy placements. It then changes into that folder so the
 * game's relative paths resolve there. CargaFase resets the globals and loads the stage, and Frame
 * steps FrameFase with the shared Estado. Tecla sets RASTREO entries that Player1's key pointers
 * read. The expected order is PreparaDatos, CargaFase, then Frame/Tecla/GuardaFrame, then
 * LiberaFase.
 */
#include "game/support/stage_harness.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "game/globales.h"
#include "game/lluvia.h"
#include "game/mapa.h"
#include "game/player.h"
#include "game/support/mundo.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "lib/pcxwrite.h"
#include "platform/testing.h"
#include "runtime/filepak.h"
#include "runtime/keyboard.h"

namespace harness {

// Stage state passed to every FrameFase call; CargaFase resets it.
EstadoFase Estado;
// Frames stepped since the last CargaFase.
int32_t NumFrame;

namespace {

namespace fs = std::filesystem;

// Index c < 128: a bright hue; c + 128: the same hue at half light (sprite rims
// and the background).
std::vector<uint8_t> Paleta() {
    std::vector<uint8_t> p(768);
    for (int i = 1; i < 128; ++i) {
        // Hues step 47 degrees per index and wrap at 360, so neighbouring indices get clearly
        // different colours. For i = 1, h is 0.783, giving r 1 and g 0.783.
        double h = std::fmod(i * 47.0, 360.0) / 60.0;
        double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
        double r = 0, g = 0, b = 0;
        if (h < 1)
            r = 1, g = x;
        else if (h < 2)
            r = x, g = 1;
        else if (h < 3)
            g = 1, b = x;
        else if (h < 4)
            g = x, b = 1;
        else if (h < 5)
            r = x, b = 1;
        else
            r = 1, b = x;
        // Components run from 20 to 63. For i = 1 that is {63, 53, 20}, and index 129 gets a third
        // of each, {21, 17, 6}. Index 0 stays black.
        uint8_t c[3] = {uint8_t(20 + 43 * r), uint8_t(20 + 43 * g), uint8_t(20 + 43 * b)};
        for (int k = 0; k < 3; ++k) {
            p[3 * i + k] = c[k];
            p[3 * (i + 128) + k] = uint8_t(c[k] / 3);
        }
    }
    // 128: black-grey for the background's darkest rows.
    p[3 * 128] = p[3 * 128 + 1] = p[3 * 128 + 2] = 4;
    return p;
}

// An upright ellipse of colour c with a darker rim; index 0 outside.
std::vector<uint8_t> Elipse(int w, int h, int c) {
    std::vector<uint8_t> px(size_t(w) * h, 0);
    double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            double d = dx * dx + dy * dy;
            // d above 0.55 gives the darker rim c + 128.
            if (d <= 1.0) px[size_t(y) * w + x] = uint8_t(d > 0.55 ? c + 128 : c);
        }
    return px;
}

// A ship seen from above: a triangle pointing up with a cockpit.
std::vector<uint8_t> Nave(int w, int h, int c, int banco) {
    std::vector<uint8_t> px(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        // Half-width grows from 0 at the top row to w/2 at the bottom, forming the upward point.
        double half = (w / 2.0) * y / h;
        // `banco` shears the hull sideways toward the bottom; 7 is upright. For w = h = 48 and
        // banco 0, the bottom row's centre moves by -7*47/144, which truncates to -2.
        int cx = w / 2 + (banco - 7) * y / (3 * h);
        for (int x = 0; x < w; ++x) {
            double dx = std::fabs(x + 0.5 - cx);
            if (dx <= half) px[size_t(y) * w + x] = uint8_t(dx > half - 3 ? c + 128 : c);
        }
    }
    // Cockpit: rows h/3 to h/2-1 and the 6 middle columns, in colour 4. For 48x48 that is rows
    // 16-23 and columns 21-26.
    for (int y = h / 3; y < h / 2; ++y)
        for (int x = w / 2 - 3; x < w / 2 + 3; ++x) px[size_t(y) * w + x] = 4;
    return px;
}

void Escribe(const std::string &path, int w, int h, const std::vector<uint8_t> &px,
             const std::vector<uint8_t> &pal) {
    fs::create_directories(fs::path(path).parent_path());
    if (!pcx::write(path, w, h, px.data(), pal.data())) abort();
}

} // namespace

std::string PreparaDatos(const std::vector<ColocacionMapa> &enemigos) {
    std::string dir = mundo::EscribeScriptsBasicos();
    std::vector<uint8_t> pal = Paleta();
    // A picture for every sprite name of the scripts, "<w>x<h>_<colour>.pcx".
    std::set<std::string> nombres;
    // movement.scr is skipped because it names no pictures.
    for (const char *s :
         {"cosas.scr", "items.scr", "Disparos.scr", "DSpecial.scr", "enemigos.scr"}) {
        std::ifstream in(dir + "/" + s, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string t = ss.str();
        std::regex re("([0-9]+)x([0-9]+)_([0-9]+)\\.pcx");
        for (auto it = std::sregex_iterator(t.begin(), t.end(), re); it != std::sregex_iterator();
             ++it) {
            std::string n = (*it)[0];
            if (!nombres.insert(n).second) continue;
            int w = std::stoi((*it)[1]), h = std::stoi((*it)[2]), c = std::stoi((*it)[3]);
            w += w & 1; // the reader takes widths as even
            Escribe(dir + "/" + n, w, h, Elipse(w, h, c), pal);
        }
    }
    char nombre[64];
    for (int i = 0; i < NUM_SPR_PLAYER; ++i) {
        snprintf(nombre, sizeof nombre, "/PLAYER1/hero%02d.pcx", i + 1);
        // Frame i leans by banco i, and each player uses its own hull colour.
        Escribe(dir + nombre, 48, 48, Nave(48, 48, 22, i), pal);
        snprintf(nombre, sizeof nombre, "/PLAYER2/hero%02d.pcx", i + 1);
        Escribe(dir + nombre, 48, 48, Nave(48, 48, 30, i), pal);
    }
    Escribe(dir + "/PLAYER1/navevida.pcx", 24, 16, Nave(24, 16, 22, 7), pal);
    // The stage's menu pictures: start, game over, congratulations, the energy bar icon.
    for (const char *menu : {"start", "gameove", "congratu", "vidanodr"})
        Escribe(dir + "/MENUS/" + menu + ".pcx", 32, 16, Elipse(32, 16, 60), pal);
    // Background: dark fields with a road and a grid, 640 x 960.
    std::vector<uint8_t> fondo(640 * 960);
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 640; ++x) {
            // 80-pixel squares alternate 129 and 132: (10, 10) gets 129 and (100, 10) gets 132.
            // The road then sets x 281-359 to 128, and grid lines every 80 pixels override both.
            uint8_t c = uint8_t(128 + 1 + ((x / 80 + y / 80) % 2) * 3);
            if (x > 280 && x < 360) c = 128;
            if (x % 80 == 0 || y % 80 == 0) c = uint8_t(128 + 10);
            fondo[size_t(y) * 640 + x] = c;
        }
    Escribe(dir + "/fondo.pcx", 640, 960, fondo, pal);
    // Shade tables of this palette (the game reads them from "pal.pal" at start).
    SaveSombras((dir + "/pal.pal").c_str(), pal.data());
    // The map.
    SeccionMapa s;
    // Only enemy placements are filled; EscribeMapa gets an empty second argument.
    s.enemigos = enemigos;
    std::vector<uint8_t> mapa;
    std::string error;
    if (!EscribeMapa(mapa, s, {}, error)) abort();
    std::ofstream(dir + "/fase.map", std::ios::binary)
        .write(reinterpret_cast<const char *>(mapa.data()), std::streamsize(mapa.size()));
    // CargaFase, LoadMapa and PreparaNodrizas all use names relative to this folder.
    if (chdir(dir.c_str()) != 0) abort();
    return dir;
}

void CargaFase(int16_t modo) {
    ActivaFilePak(nullptr);
    // Pictures come from the disk, through the mode's loader.
    mundo::UsaSpritesDelDisco();
    MODO = modo;
    gestiona_modo_video();
    memset(RASTREO, 0, sizeof RASTREO);
    INVULNERABLE = 0;
    NUBES_ACTIVADAS = 0;
    Lluvia.Activa = 0;
    NombreNodriza[0] = 0;
    REAL_TIME = 0; // frames as fast as they come
    // Program start: both ships in full, player 2 out of the game.
    InitPlayer1(0);
    InitPlayer2(0);
    Player2.Vidas = 0;
    // Player1's keys point into RASTREO, so Tecla controls the ship directly.
    Player1.TeclaArriba = &RASTREO[TECLA_ARRIBA];
    Player1.TeclaAbajo = &RASTREO[TECLA_ABAJO];
    Player1.TeclaIzquierda = &RASTREO[TECLA_IZQUIERDA];
    Player1.TeclaDerecha = &RASTREO[TECLA_DERECHA];
    Player1.TeclaDisparo = &RASTREO[TECLA_FUEGO];
    Player1.TeclaEspecial = &RASTREO[TECLA_ESPECIAL];
    Player1.TeclaCambio = &RASTREO[TECLA_CAMBIO];
    PLAYER1_CONTROLS = 0;
    PLAYER2_CONTROLS = 0;

    // Background before map, both relative to the folder PreparaDatos entered.
    CargaGraphFase("fondo.pcx");
    LoadMapa("fase.map", "mierda1");

    SET_VESA();
    // Same frame setup as mundo::PreparaModo, sized for the mode SET_VESA just applied.
    if (virtual_) freeblock(virtual_);
    virtual_ = newblock(0, 0, static_cast<int16_t>(XMAX - 1), static_cast<int16_t>(YMAX - 1));
    abuf = block_pixels(virtual_);
    memset(abuf, 0, size_t(XMAX) * YMAX);
    GameOver = 0;
    Estado = EstadoFase{};
    NumFrame = 0;
    ContadorEntrada = 0;
}

void Frame() {
    FrameFase(Estado);
    ++NumFrame;
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Tecla(uint8_t scancode, bool pulsada) {
    // Bit 7 is the PC key-release flag, so 0x48 and 0xC8 address the same slot. `pulsada` alone
    // decides the state.
    RASTREO[scancode & 0x7F] = pulsada ? 1 : 0;
}

bool GuardaFrame(const std::string &path) {
    // Uses the game's current palette `pal`, not the one written to disk.
    setpalette(0, 255, pal);
    copy_screen(virtual_);
    return plat::test::save_png(path.c_str());
}

void LiberaFase() {
    // Only the stage graphics; the type lists loaded with the stage are freed by
    // mundo::LiberaMundo.
    LiberaGraphFase();
}

} // namespace harness
