/*
 * Runs the start menu, the options screen and the code prompt, and loads and frees the pictures
 * that the menus and the stage overlays use. GestionaMenusInicio loads the start menu and then
 * repeats two steps until TestKeysMenu returns true: it draws the main picture with its cursor,
 * then reads the keys. Choosing a row hands control to a game, the code prompt or the options
 * loop, and each of these comes back to the menu. StructMenus is shared by both loops: it holds
 * the pictures, the cursor positions and the selected row. Keys are read from RASTREO by scan
 * code, and each handled key is passed to Espera before the next check.
 */
#include "flow/menus.h"

#include <cstring>

#include "flow/atraccion.h"
#include "flow/fases.h"
#include "flow/records.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "runtime/filepak.h"
#include "runtime/keyboard.h"
#include "runtime/sound.h"

// Filled by loading the main menu picture and its cursor. Used for the menu's setpalette and
// fades.
uint8_t PalMenus[768];
// Filled by the options picture and its marker. MenuOptions fades to it on entry and away from it
// on exit.
uint8_t PalMenusOptions[768];
SAMPLE *test = nullptr;

namespace {

// The options screen's row cursor, when the data set has one apart from the
// device marker (older data sets do not: the marker serves).
Block *CursorOpciones = nullptr;
// CargaMenusInicio opens this file first, so a data set without it leaves CursorOpciones null.
constexpr const char *FICHERO_CURSOR_OPCIONES = ".\\menus\\fcurop.pcx";

// Scan codes of the PC keyboard's set 1, used as indexes into RASTREO.
constexpr uint8_t KEY_ESC = 0x01, KEY_ENTER = 0x1C, KEY_UP = 0x48, KEY_DOWN = 0x50, KEY_LEFT = 0x4B,
                  KEY_RIGHT = 0x4D;
// These bound StructMenus.Seleccion: rows 0-3 on the main menu and rows 0-5 on the options screen.
constexpr int16_t NUM_LINEAS_MENU = 4, NUM_LINEAS_OPCIONES = 6;
constexpr uint8_t COLOR_VOLUMEN = 100;

// Given in 640x480 units and scaled by EscalaX and EscalaY when drawn. They are indexed by the
// selected row.
constexpr PosMenu POS_PRINCIPAL[NUM_LINEAS_MENU] = {{100, 110}, {110, 165}, {140, 232}, {170, 295}};
constexpr PosMenu POS_OPCIONES[NUM_LINEAS_OPCIONES] = {{10, 13},   {330, 13},  {130, 120},
                                                       {140, 190}, {210, 260}, {100, 320}};
// The marker's x for keyboard, joystick and mouse, indexed by the player's device number.
// PintaOpciones draws it at y 65.
constexpr int16_t MARCA_P1[3] = {70, 130, 190};
constexpr int16_t MARCA_P2[3] = {385, 445, 505};

// Maps the 640-wide layout onto the current width, multiplying before dividing. For example, with
// XMAX 320, x 100 gives 50.
int16_t EscalaX(int16_t x) {
    return static_cast<int16_t>(x * XMAX / 640);
}
int16_t EscalaY(int16_t y) {
    return static_cast<int16_t>(y * YMAX / 480);
}

void Suena() {
    PlaySonido(StructMenus.Sonido, INIT_CHANEL);
}

void Espera(uint8_t code) {
    EsperaTeclado(&RASTREO[code]);
}

// A null picture draws nothing.
void PintaSprite(PosMenu p, const Block *b) {
    if (b) PutSprite(EscalaX(p.x), EscalaY(p.y), b);
}

// The new-game state of one player.
void ReiniciaPlayer(Player *p, int16_t vidas) {
    p->Vidas = vidas;
    p->Energia = 100;
    p->Puntuacion = 0;
    ArmasIniciales(p, MODO_VIDEO_JUEGO); // the stages' mode: the menus run in 640x480
    p->Dinero = 500;
    p->EspecialActual = 0;
    // Each special slot gets its name, the type found for that name, and its starting ammunition.
    for (int i = 0; i < NUM_ESPECIALES; i++) {
        std::strcpy(p->NombresEspecial[i], NOMBRES_ESPECIAL[i]);
        p->TiposEspecial[i] = FIND_TIPO_DSPECIAL(NOMBRES_ESPECIAL[i]);
        p->Municion[i] = MUNICION_INICIAL[i];
    }
}

// Keyboard 0, joystick 1, mouse 2: the keyboard can be shared, the others cannot.
int32_t DispositivoIzquierda(int32_t actual, int32_t otro) {
    // Stepping left from the mouse goes to the joystick, unless the other player holds it; then it
    // goes to the keyboard. Any other value goes to the keyboard. For example, (2, 1) gives 0.
    if (actual == 2) return otro == 1 ? 0 : 1;
    return 0;
}

// Stepping right from the keyboard goes to the joystick, or to the mouse if the other player holds
// the joystick. From the joystick it goes to the mouse, or stays put if the other player holds the
// mouse. Any other value gives the mouse. For example, (1, 2) gives 1.
int32_t DispositivoDerecha(int32_t actual, int32_t otro) {
    if (actual == 0) return otro == 1 ? 2 : 1;
    if (actual == 1) return otro == 2 ? 1 : 2;
    return 2;
}

} // namespace

void PintaOpciones() {
    put_block(0, 0, StructMenus.MenuOpciones);
    // Only devices 0-2 have a marker position.
    if (PLAYER1_CONTROLS >= 0 && PLAYER1_CONTROLS <= 2)
        PintaSprite({MARCA_P1[PLAYER1_CONTROLS], 65}, StructMenus.MarcaOpciones);
    if (PLAYER2_CONTROLS >= 0 && PLAYER2_CONTROLS <= 2)
        PintaSprite({MARCA_P2[PLAYER2_CONTROLS], 65}, StructMenus.MarcaOpciones);
    // The bars are in screen pixels, one pixel per volume step.
    cuadrado(195, 160, static_cast<int16_t>(195 + VOLUMEN_SONIDO), 170, COLOR_VOLUMEN,
             COLOR_VOLUMEN, COLOR_VOLUMEN);
    cuadrado(195, 237, static_cast<int16_t>(195 + VOLUMEN_MUSICA), 250, COLOR_VOLUMEN,
             COLOR_VOLUMEN, COLOR_VOLUMEN);
    // Seleccion indexes the six option positions, so it must stay in 0-5 here.
    PintaSprite(StructMenus.PosOpciones[StructMenus.Seleccion],
                CursorOpciones ? CursorOpciones : StructMenus.MarcaOpciones);
    copy_screen(virtual_);
}

namespace {

// Leaves the start menu for a game and comes back with a fresh new-game state.
void JuegaDesdeMenu(const char *name) {
    // The menu's music and pictures are released before the stage loads its own.
    module = StopMusic(module);
    fade_out(0, 255, 1, PalMenus);
    LiberaMenusInicio();
    IniciaFase(name);
    // This comes after the stage and before CargaMenusInicio sets both scores back to 0.
    RecordsFinPartida();
    CargaMenusInicio();
    module = PlayMusic(".\\MUSIC\\menu.xm");
}

} // namespace

// Player 1 starts with 3 lives and Player 2 with none.
void CargaMenusInicio() {
    ContinuePlayer2 = 0;
    ReiniciaPlayer(&Player1, 3);
    ReiniciaPlayer(&Player2, 0);
    StructMenus.Sonido = LoadSonido(".\\WAV\\MENUS.WAV");
    StructMenus.MenuPrincipal = loadpcx_modos(".\\menus\\MPRINCIP.pcx", PalMenus);
    StructMenus.CursorPrincipal = loadpcx_modos(".\\menus\\fprin.pcx", PalMenus);
    StructMenus.MenuOpciones = loadpcx_modos(".\\menus\\MOption.pcx", PalMenusOptions);
    StructMenus.MarcaOpciones = loadpcx_modos(".\\menus\\fopt.pcx", PalMenusOptions);
    if (FILE *f = FOpen(FICHERO_CURSOR_OPCIONES, "rb")) {
        FClose(f);
        uint8_t paleta[768]; // the options palette, already read
        CursorOpciones = loadpcx_modos(FICHERO_CURSOR_OPCIONES, paleta);
    }
    // The positions are copied afresh on every load.
    std::memcpy(StructMenus.PosPrincipal, POS_PRINCIPAL, sizeof POS_PRINCIPAL);
    std::memcpy(StructMenus.PosOpciones, POS_OPCIONES, sizeof POS_OPCIONES);
    // PalMenus last received the cursor picture's palette.
    setpalette(0, 255, PalMenus);
}

// The pointers are set to null after freeing.
void LiberaMenusInicio() {
    FreeSonido(StructMenus.Sonido);
    StructMenus.Sonido = nullptr;
    Block **b[] = {&StructMenus.MenuPrincipal, &StructMenus.CursorPrincipal,
                   &StructMenus.MenuOpciones, &StructMenus.MarcaOpciones};
    for (Block **p : b) {
        freeblock(*p);
        *p = nullptr;
    }
    freeblock(CursorOpciones);
    CursorOpciones = nullptr;
}

// Any palette read here is discarded, because the pictures are drawn over the stage's palette.
void CargaMenusFase() {
    uint8_t paleta[768]; // the overlay pictures use the stage palette
    StructMenus.Start = loadpcx_modos(".\\MENUS\\start.pcx", paleta);
    StructMenus.GameOver = loadpcx_modos(".\\MENUS\\gameove.pcx", paleta);
    StructMenus.Congratulations = loadpcx_modos(".\\MENUS\\congratu.pcx", paleta);
    StructMenus.VidaNodriza = loadpcx_modos(".\\MENUS\\vidanodr.pcx", paleta);
}

void LiberaMenusFase() {
    Block **b[] = {&StructMenus.Start, &StructMenus.GameOver, &StructMenus.Congratulations,
                   &StructMenus.VidaNodriza};
    for (Block **p : b) {
        freeblock(*p);
        *p = nullptr;
    }
}

void GestionaMenusInicio() {
    CargaMenusInicio();
    module = PlayMusic(".\\MUSIC\\menu.xm");
    test = LoadSonido(".\\WAV\\MISIL1.WAV");
    StructMenus.Seleccion = 0;
    // Whenever AtraccionToca returns true, AtraccionCiclo runs before the menu frame is drawn.
    AtraccionEmpieza();
    do {
        if (AtraccionToca()) AtraccionCiclo();
        put_block(0, 0, StructMenus.MenuPrincipal);
        PintaSprite(StructMenus.PosPrincipal[StructMenus.Seleccion], StructMenus.CursorPrincipal);
        copy_screen(virtual_);
    } while (!TestKeysMenu());
    LiberaMenusInicio();
    // The return value of StopMusic is not kept, and module is cleared by hand.
    StopMusic(module);
    module = nullptr;
    FreeSonido(test);
    test = nullptr;
}

// Returns true on Esc or on Enter at row 3. Up and Down stop at the ends without wrapping, and
// they sound only when the row actually changes.
bool TestKeysMenu() {
    uint8_t &sel = StructMenus.Seleccion;
    if (RASTREO[KEY_ESC]) return true;
    if (RASTREO[KEY_UP]) {
        if (sel > 0) {
            sel--;
            Suena();
        }
        Espera(KEY_UP);
    }
    if (RASTREO[KEY_DOWN]) {
        if (sel < NUM_LINEAS_MENU - 1) {
            sel++;
            Suena();
        }
        Espera(KEY_DOWN);
    }
    if (RASTREO[KEY_ENTER]) {
        switch (sel) {
        case 0:
            // NOMBRE_FASE is FASE1 unless -fase gave another name.
            JuegaDesdeMenu(NOMBRE_FASE);
            Espera(KEY_ENTER);
            return false;
        case 1:
            PideCodigos();
            Espera(KEY_ENTER);
            return false;
        case 2:
            MenuOptions();
            // The options loop shares Seleccion and can leave it at up to 5, past the main menu's
            // last row.
            sel = 0;
            Espera(KEY_ENTER);
            return false;
        default:
            return true;
        }
    }
    return false;
}

// The first Espera takes the Enter that chose this row. Digits build a code until Enter is
// pressed. For example, 4, 2, Enter plays "42".
void PideCodigos() {
    Espera(KEY_ENTER);
    DrawText(250, 200, "Inserta Codigo:", 0, 248);
    copy_screen(virtual_);
    char codigo[10] = {};
    int n = 0;
    while (!RASTREO[KEY_ENTER]) {
        // Digit keys 1-9 then 0 (scan codes 02h-0Bh).
        for (uint8_t sc = 0x02; sc <= 0x0B; sc++) {
            if (!RASTREO[sc]) continue;
            // A tenth digit abandons the prompt: codes have at most nine.
            if (n == 9) return;
            codigo[n++] = sc == 0x0B ? '0' : static_cast<char>('1' + (sc - 0x02));
            Espera(sc);
        }
        wait_retrace(); // keeps events flowing while nothing is typed
    }
    codigo[n] = 0;
    JuegaDesdeMenu(codigo);
}

// The screen is drawn while dark, and the fade then brings in its own palette; leaving does the
// same in reverse.
void MenuOptions() {
    fade_out(0, 255, 1, PalMenus);
    put_block(0, 0, StructMenus.MenuOpciones);
    copy_screen(virtual_);
    fade_in(0, 255, 1, PalMenusOptions);
    StructMenus.Seleccion = 0;
    do PintaOpciones();
    while (!TestKeysMenuOptions());
    fade_out(0, 255, 1, PalMenusOptions);
    put_block(0, 0, StructMenus.MenuPrincipal);
    copy_screen(virtual_);
    fade_in(0, 255, 1, PalMenus);
}

// Rows: 0 and 1 are the players' devices, 2 is the effects volume, 3 is the music volume, and
// Enter on row 5 leaves. Row 4 does nothing here.
bool TestKeysMenuOptions() {
    uint8_t &sel = StructMenus.Seleccion;
    if (RASTREO[KEY_ESC]) return true;
    if (RASTREO[KEY_UP]) {
        if (sel > 0) {
            sel--;
            Suena();
        }
        Espera(KEY_UP);
    }
    if (RASTREO[KEY_DOWN]) {
        if (sel < NUM_LINEAS_OPCIONES - 1) {
            sel++;
            Suena();
        }
        Espera(KEY_DOWN);
    }
    if (RASTREO[KEY_LEFT]) {
        if (sel == 0) {
            PLAYER1_CONTROLS = DispositivoIzquierda(PLAYER1_CONTROLS, PLAYER2_CONTROLS);
            Suena();
        } else if (sel == 1) {
            PLAYER2_CONTROLS = DispositivoIzquierda(PLAYER2_CONTROLS, PLAYER1_CONTROLS);
            Suena();
        } else if (sel == 2) {
            // Volumes move in steps of 10, clamped to 0-255. For example, 5 gives 0 and 250 gives
            // 255.
            int v = VOLUMEN_SONIDO - 10;
            CambiaVolumenSonido(static_cast<uint8_t>(v > 0 ? v : 0));
            // The sample is played at the new volume so the change can be heard.
            PlaySonido(test, INIT_CHANEL);
        } else if (sel == 3) {
            int v = VOLUMEN_MUSICA - 10;
            CambiaVolumenMusica(static_cast<uint8_t>(v > 0 ? v : 0));
        }
        Espera(KEY_LEFT);
    }
    if (RASTREO[KEY_RIGHT]) {
        if (sel == 0) {
            PLAYER1_CONTROLS = DispositivoDerecha(PLAYER1_CONTROLS, PLAYER2_CONTROLS);
            Suena();
        } else if (sel == 1) {
            PLAYER2_CONTROLS = DispositivoDerecha(PLAYER2_CONTROLS, PLAYER1_CONTROLS);
            Suena();
        } else if (sel == 2) {
            int v = VOLUMEN_SONIDO + 10;
            CambiaVolumenSonido(static_cast<uint8_t>(v < 255 ? v : 255));
            PlaySonido(test, INIT_CHANEL);
        } else if (sel == 3) {
            int v = VOLUMEN_MUSICA + 10;
            CambiaVolumenMusica(static_cast<uint8_t>(v < 255 ? v : 255));
        }
        Espera(KEY_RIGHT);
    }
    if (RASTREO[KEY_ENTER]) {
        if (sel == 5) return true;
        Espera(KEY_ENTER);
    }
    return false;
}
