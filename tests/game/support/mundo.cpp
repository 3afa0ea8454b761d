/*
 * Test fixtures that put the game's global state into known shapes. PreparaModo and
 * CargaFase-style setup allocate the frame buffer `virtual_`/`abuf`, which Pixel reads back.
 * UsaSpritesFicticios swaps the picture loader for carga_ficticia, so sprite names like
 * "16x16_40.pcx" become solid blocks without files. The script writers put six type scripts in a
 * per-process temp folder, and CargaScriptsBasicos reads them back. `carpeta_scripts` links the
 * two, and LiberaMundo frees the loaded type lists again.
 */
#include "game/support/mundo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/enemigos.h"
#include "game/items.h"
#include "game/movement.h"
#include "game/player.h"
#include "graph/graph.h"
#include "runtime/memoria.h"

#include <unistd.h>

namespace mundo {

// Set by UsaSpritesFicticios and cleared by UsaSpritesDelDisco; PreparaModo reads it to decide
// whether to reinstall the fake loader.
bool sprites_ficticios = false;
Block *carga_ficticia(const char *name, uint8_t *);

void PreparaModo(int16_t modo) {
    MODO = modo;
    gestiona_modo_video();
    // UsaSpritesDelDisco relies on gestiona_modo_video to restore the mode's own loader, so the
    // fake one must be put back after that call or a mode change would silently return to disk
    // loading.
    if (sprites_ficticios) loadpcx_modos = carga_ficticia;
    // The old frame is freed before a new one of the current XMAX x YMAX is made, so repeated
    // calls across modes don't leak.
    if (virtual_) freeblock(virtual_);
    virtual_ = newblock(0, 0, static_cast<int16_t>(XMAX - 1), static_cast<int16_t>(YMAX - 1));
    abuf = block_pixels(virtual_);
    memset(abuf, 0, static_cast<size_t>(XMAX) * YMAX);
}

Block *BloqueSolido(int w, int h, uint8_t color) {
    // Corners are inclusive, so a w x h block spans 0..w-1 by 0..h-1, and the memset below fills
    // exactly w*h bytes.
    Block *b = newblock(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1));
    memset(block_pixels(b), color, static_cast<size_t>(w) * h);
    return b;
}

Block *carga_ficticia(const char *name, uint8_t *) {
    // Only the part after the last '/' or '\\' is parsed, so "PLAYER1\\16x16_40.pcx" and
    // "16x16_40.pcx" give the same block.
    const char *base = name;
    for (const char *p = name; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    int w = 0, h = 0, c = 15;
    // Fewer than two numbers, or a zero or negative size, falls back to 8x8. The colour keeps its
    // default of 15 unless a third number is read. For example, "nada.pcx" gives 8x8 in colour 15,
    // and "10x6.pcx" gives 10x6 in colour 15.
    if (sscanf(base, "%dx%d_%d", &w, &h, &c) < 2 || w <= 0 || h <= 0) w = 8, h = 8;
    // In 320x200 each side is halved and kept at least 1, so "16x16_40.pcx" becomes 8x8 and
    // "1x3_9.pcx" becomes 1x1.
    if (MODO == MODO_320x200) {
        w = w / 2 > 0 ? w / 2 : 1;
        h = h / 2 > 0 ? h / 2 : 1;
    }
    return BloqueSolido(w, h, static_cast<uint8_t>(c));
}

void UsaSpritesFicticios() {
    sprites_ficticios = true;
    loadpcx_modos = carga_ficticia;
}

void UsaSpritesDelDisco() {
    sprites_ficticios = false;
    gestiona_modo_video();
}

std::string EscribeFichero(const std::string &nombre, const std::string &contenido) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes running at the same time from sharing
    // or overwriting each other's scripts. create_directories is a no-op when the folder already
    // exists.
    fs::path dir = fs::temp_directory_path() / ("zoltam_game_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path p = dir / nombre;
    // Binary mode writes the bytes unchanged, including the 0xA4 produced by cp437. An existing
    // file of the same name is overwritten.
    std::ofstream(p, std::ios::binary) << contenido;
    return p.string();
}

void PreparaPlayer(Player *p, int16_t x, int16_t y, int w, int h) {
    // Sprites and satellites must be released before the memset below, which zeroes their pointers
    // and would otherwise lose them.
    for (Block *&b : p->Spr) {
        freeblock(b);
        b = nullptr;
    }
    while (p->ListaSatelites) {
        Satelite *s = p->ListaSatelites;
        p->ListaSatelites = s->next;
        efree(s);
    }
    // Every field becomes zero, and only the fields set after this line are non-zero.
    memset(static_cast<void *>(p), 0, sizeof *p);
    p->x = x;
    p->y = y;
    p->NumSpr = NUM_SPR_PLAYER;
    // Each frame gets its own block in colour 20, so freeing them one by one on the next call is
    // valid.
    for (Block *&b : p->Spr) b = BloqueSolido(w, h, 20);
    p->Frame = 8;
    p->Velocidad = 8;
    p->Vidas = 3;
    p->Energia = 100;
    p->Armas[ARMA_UP].Nivel = 1;
}

void AparcaPlayer(Player *p) {
    p->x = 1000;
    p->y = 1000;
    p->Vidas = 0;
}

void LiberaMundo() {
    // Enemies and patterns are freed first and things last.
    LiberaTiposEnemigos();
    LiberaTiposMovimiento();
    LiberaTiposDisparo();
    LiberaTiposDSpecial();
    LiberaTiposItem();
    LiberaTiposCosa();
}

namespace {

// Scripts list sprites as "<w>x<h>_<colour>.pcx" so that carga_ficticia, or PreparaDatos's picture
// writer, can build them from the name alone. NUBE1-3 share one picture. The first line comes
// before any "[ ]" section.
const char *COSAS = R"(Tipos de cosas de prueba
[ EXPLO ]
TimeRetardo: 0
Vida: 3
NumSpr: 3
NameSpr: 16x16_40.pcx
NameSpr: 20x20_41.pcx
NameSpr: 24x24_42.pcx
Sound: nada.wav
Transparente: NO
Velocidad: 0
[ EXPLOSION_PEQUE ]
TimeRetardo: 0
Vida: 2
NumSpr: 1
NameSpr: 10x10_43.pcx
Sound: nada.wav
Transparente: NO
Velocidad: 0
[ EXPLOSION_MEDIANA ]
TimeRetardo: 0
Vida: 2
NumSpr: 1
NameSpr: 20x20_44.pcx
Sound: nada.wav
Transparente: NO
Velocidad: 0
[ EXPLOSION_GRANDE ]
TimeRetardo: 0
Vida: 2
NumSpr: 1
NameSpr: 40x40_45.pcx
Sound: nada.wav
Transparente: NO
Velocidad: 0
[ HUMO ]
TimeRetardo: 1
Vida: 4
NumSpr: 1
NameSpr: 8x8_46.pcx
Sound: nada.wav
Transparente: YES
Velocidad: -1
[ NUBE1 ]
TimeRetardo: 0
Vida: 600
NumSpr: 1
NameSpr: 100x50_47.pcx
Sound: nada.wav
Transparente: YES
Velocidad: 1
[ NUBE2 ]
TimeRetardo: 0
Vida: 600
NumSpr: 1
NameSpr: 100x50_47.pcx
Sound: nada.wav
Transparente: YES
Velocidad: 1
[ NUBE3 ]
TimeRetardo: 0
Vida: 600
NumSpr: 1
NameSpr: 100x50_47.pcx
Sound: nada.wav
Transparente: YES
Velocidad: 1
)";

const char *ITEMS = R"([ DINERIN ]
NumSpr: 1
NameSpr: 16x16_50.pcx
)";

// RAYO and LLUVIA_ABAJO give NumSpr 0 but still carry a NameSpr line and a Color/Ancho pair. The
// "Da~o" keys are rewritten by cp437 before writing.
const char *DISPAROS = R"([ METRALLETA_UP ]
NumDisparos: 1
TimeRetardo: 0
Direccion: UP
Velocidad: 10
Da~o: 5
TipoExplosion: EXPLO
NumSpr: 2
NameSpr: 6x12_60.pcx
NameSpr: 6x12_61.pcx
Transparente: YES
Sound: nada.wav
[ BALA ]
NumDisparos: 1
TimeRetardo: 1
Direccion: DIRIGIDO
Velocidad: 4
Da~o: 10
TipoExplosion: EXPLO
NumSpr: 1
NameSpr: 8x8_62.pcx
Transparente: NO
Sound: nada.wav
[ BALA3 ]
NumDisparos: 3
TimeRetardo: 0
Direccion: DIRIGIDO
Velocidad: 4
Da~o: 10
TipoExplosion: EXPLO
NumSpr: 1
NameSpr: 10x10_63.pcx
Transparente: NO
Sound: nada.wav
[ RAYO ]
NumDisparos: 1
TimeRetardo: 0
Direccion: UP
Velocidad: 30
Da~o: 1
TipoExplosion: EXPLO
NumSpr: 0
NameSpr: 8x16_64.pcx
Color: 15
Ancho: 8
Transparente: NO
Sound: nada.wav
[ LLUVIA_ABAJO ]
NumDisparos: 1
TimeRetardo: 0
Direccion: DOWN
Velocidad: 20
Da~o: 7
TipoExplosion: EXPLO
NumSpr: 0
NameSpr: 8x16_65.pcx
Color: 15
Ancho: 8
Transparente: NO
Sound: nada.wav
)";

// Builds one special-weapon section. Only the name and direction vary; speed, damage, explosion
// and both sprite names are the same for all six.
std::string especial(const char *nombre, const char *dir) {
    return std::string("[ ") + nombre + " ]\nDireccion: " + dir +
           "\nVelocidad: 6\nDa~o: 20\nTipoExplosion: EXPLO\nTimeRetardo: 0\nNumSpr: 1\n"
           "NameSpr: 8x8_70.pcx\nNameDMenu: 16x16_71.pcx\nSound: nada.wav\n";
}

// Neither this script nor ITEMS nor MOVIMIENTOS contains a "Da~o" key, so they are written without
// cp437.
const char *ENEMIGOS = R"([ NAVE ]
TimeRetardo: 1
NumSprNormal: 2
NameSpr: 32x32_80.pcx
NameSpr: 32x32_81.pcx
NumSprDisparo: 0
GeneraItem: YES
TipoItem: DINERIN
Velocidad: 3
Vida: 20
RetardoDisparo: 9
TipoDisparo: BALA
NumExplosiones: 3
TipoExplosion: EXPLO
Colision: YES
Puntuacion: 100
[ TORRE ]
TimeRetardo: 0
NumSprNormal: 1
NameSpr: 40x40_82.pcx
NumSprDisparo: 1
NameSpr: 40x40_83.pcx
GeneraItem: NO
Velocidad: 2
Vida: 50
RetardoDisparo: 0
TipoDisparo: NONE
NumExplosiones: 1
TipoExplosion: EXPLO
Colision: NO
Puntuacion: 250
)";

const char *MOVIMIENTOS = R"([ ABAJO ]
NumMovimientos: 1
NameMovimiento: UpToDown
[ ZIGZAG ]
NumMovimientos: 3
NameMovimiento: LeftToRight
NameMovimiento: RightToLeft
NameMovimiento: Loop
[ CAMICACE ]
NumMovimientos: 2
NameMovimiento: UpToDown
NameMovimiento: UpToDown
[ KAMI ]
NumMovimientos: 2
NameMovimiento: Camicace
NameMovimiento: LeftToRight
[ QUIETO ]
NumMovimientos: 1
NameMovimiento: Parado
)";

// Folder of the last EscribeScriptsBasicos call. While it is empty, CargaScriptsBasicos writes the
// scripts first.
std::string carpeta_scripts;

// The key "Daño" is written with byte A4h; the sources above spell it "Da~o".
std::string cp437(std::string s) {
    // Every tilde becomes 0xA4, so a '~' anywhere else in a script would change too.
    for (char &c : s)
        if (c == '~') c = static_cast<char>(0xA4);
    return s;
}

} // namespace

std::string EscribeScriptsBasicos() {
    std::string esp = especial("MISIL_UP", "UP") + especial("MISIL_LATERAL_UP", "LATERAL_UP") +
                      especial("BOLA_TELEDIRIGIDA", "TELEDIRIGIDO") +
                      especial("BARRIDO_LATERAL", "LATERAL") +
                      especial("BOMBA_ATOMICA", "CAIDA_LIBRE") + especial("LASER_ID4", "UP");
    // File names keep their mixed case ("Disparos.scr", "DSpecial.scr") because
    // CargaScriptsBasicos opens them with the same spelling.
    std::string c = EscribeFichero("cosas.scr", cp437(COSAS));
    EscribeFichero("items.scr", ITEMS);
    EscribeFichero("Disparos.scr", cp437(DISPAROS));
    EscribeFichero("DSpecial.scr", cp437(esp));
    EscribeFichero("enemigos.scr", ENEMIGOS);
    EscribeFichero("movement.scr", MOVIMIENTOS);
    // All six files share one folder, so the first file's parent gives the folder.
    carpeta_scripts = std::filesystem::path(c).parent_path().string();
    return carpeta_scripts;
}

void CargaScriptsBasicos() {
    // Later scripts name kinds from earlier ones: shots name EXPLO, and NAVE names BALA and
    // DINERIN.
    if (carpeta_scripts.empty()) EscribeScriptsBasicos();
    auto p = [](const char *n) { return carpeta_scripts + "/" + n; };
    LeeTiposCosa(p("cosas.scr").c_str());
    LeeTiposItem(p("items.scr").c_str());
    LeeTiposDisparo(p("Disparos.scr").c_str());
    LeeTiposDSpecial(p("DSpecial.scr").c_str());
    LeeTiposEnemigos(p("enemigos.scr").c_str());
    LeeTiposMovimiento(p("movement.scr").c_str());
}

uint8_t Pixel(int x, int y) {
    // Row-major index with no bounds check. With XMAX 320, Pixel(3, 2) reads abuf[643].
    return abuf[y * XMAX + x];
}

} // namespace mundo
