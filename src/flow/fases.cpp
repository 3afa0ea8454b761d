/*
 * Runs stages from the stage table fases.scr. Each step finds a record by name or code, copies its
 * settings into globals, opens the shop, then loads, plays and unloads the stage. JuegaFase loads
 * the graphics and types, and GestionPrincipal calls FrameFase until its end flag is set. Each
 * frame scrolls the background, runs enemies, shots and players, reads input, paces and presents
 * the picture, with the demo calls at the stage's start, at the top of each frame, after
 * presentation and at the end. A completed stage FASEn is followed by FASEn+1, and after FASE9
 * comes the ending.
 */
#include "flow/fases.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "flow/compra.h"
#include "flow/demo.h"
#include "flow/menus.h"
#include "flow/pantallas.h"
#include "flow/records.h"
#include "flow/status.h"
#include "game/controles.h"
#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/lluvia.h"
#include "game/mapa.h"
#include "game/movement.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/filepak.h"
#include "runtime/keyboard.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

// When set, this is called once per frame, after the picture is presented and the demo has checked
// the frame.
void (*fase_frame_hook)() = nullptr;

namespace {

constexpr uint8_t KEY_ESC = 0x01, KEY_F2 = 0x3C, KEY_PAUSA = 0x45, KEY_F11 = 0x57;
// A shake shows every other frame shifted up by four rows and lasts 50 frames.
constexpr int16_t FILAS_TEMBLOR = 4;
constexpr int16_t FRAMES_TEMBLOR = 50;

// Reads the whole stage table through the redirected file access.
std::string LeeTablaFases(const char *file) {
    // The table name is copied into 32 bytes for FOpen, so longer names are cut short.
    char name[32];
    std::snprintf(name, sizeof name, "%s", file);
    FILE *f = FOpen(name, "rb");
    if (!f) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "Falta el fichero %s.", file);
        GERROR(msg);
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = FRead(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        // Tables larger than 1 MiB end the program instead of growing without limit.
        if (text.size() > (1u << 20)) {
            FClose(f);
            char msg[80];
            std::snprintf(msg, sizeof msg, "El fichero %s es demasiado grande.", file);
            GERROR(msg);
        }
    }
    FClose(f);
    return text;
}

// The back buffer is rebuilt at the current XMAX by YMAX, so this must follow any mode change; the
// new buffer starts black.
void NuevoFrame() {
    freeblock(virtual_);
    virtual_ = newblock(0, 0, XMAX - 1, YMAX - 1);
    abuf = block_pixels(virtual_);
    std::memset(abuf, 0, static_cast<size_t>(XMAX) * YMAX);
}

// A timed demo measures the stage, not the fades around it.
void Fundido(const uint8_t *paleta) {
    if (!DemoDeprisa()) fade_out(0, 255, 1, paleta);
}

// Back to the menus' mode after a stage.
void VuelveModoMenus() {
    MODO = MODO_640x480;
    gestiona_modo_video();
    SET_VESA();
    NuevoFrame();
    Fundido(palaux);
}

// A displaced shake frame: the picture moved up, the uncovered rows black.
void PresentaDesplazado() {
    // For a 640x480 frame, rows 4 to 479 move to rows 0 to 475 and rows 476 to 479 are cleared.
    // The back buffer itself is changed.
    size_t ancho = static_cast<size_t>(get_x(virtual_));
    size_t alto = static_cast<size_t>(get_y(virtual_));
    uint8_t *p = block_pixels(virtual_);
    if (alto > static_cast<size_t>(FILAS_TEMBLOR)) {
        std::memmove(p, p + FILAS_TEMBLOR * ancho, (alto - FILAS_TEMBLOR) * ancho);
        std::memset(p + (alto - FILAS_TEMBLOR) * ancho, 0, FILAS_TEMBLOR * ancho);
    }
    copy_screen(virtual_);
}

// Device 0 is the keyboard, 1 the joystick and 2 the mouse; any other value reads no input for
// that player.
void Controles(Player *p, int32_t dispositivo) {
    switch (dispositivo) {
    case 0:
        TestKeysPlayer(p);
        break;
    case 1:
        TestJoystickPlayer(p);
        break;
    case 2:
        TestRatonPlayer(p);
        break;
    default:
        break;
    }
}

// Stage names of the chain are FASE1 ... FASE9; the number, or 0 for another name.
int NumeroFaseCadena(const char *name) {
    // "FASE3" gives 3, while "FASE10" and "FASE0" give 0, because only a single digit from 1 to 9
    // followed by the end of the string counts.
    if (std::strncmp(name, "FASE", 4) == 0 && name[4] >= '1' && name[4] <= '9' && name[5] == 0)
        return name[4] - '0';
    return 0;
}

// `fmt` must hold exactly one %s for `arg`; the message is cut to 200 bytes.
void Fatal(const char *fmt, const char *arg) {
    char msg[200];
    std::snprintf(msg, sizeof msg, fmt, arg);
    GERROR(msg);
}

} // namespace

// The status keeps clear of the screen's edges, where glyphs touching the
// border look cut off; player 2's score stays wholly on screen however long.
void PintaStatus() {
    // At 640 wide the margin is 4, so player 2's score starts at 540, or further left when "SCORE:
    // n" would cross XMAX minus 4.
    int16_t margen = static_cast<int16_t>(XMAX >= 640 ? 4 : 2);
    int16_t y = static_cast<int16_t>(YMAX - get_y(nave_vida) - margen);
    bool modo13 = MODO == MODO_320x200;
    PintaVidaPlayer(10, y, &Player1);
    PintaVidaPlayer(modo13 ? 200 : 500, y, &Player2);
    GestionaPuntuacion(margen, margen, &Player1);
    char texto[32];
    int largo = std::snprintf(texto, sizeof texto, "SCORE: %d", Player2.Puntuacion);
    int16_t x2 = static_cast<int16_t>(
        std::min<int32_t>(modo13 ? 200 : 540, XMAX - margen - largo * TextWidth));
    GestionaPuntuacion(x2, margen, &Player2);
}

// Scans forward from the scanner's current position; the fields of each record are read in a fixed
// order. It stops right after the first record whose name or code equals `name`, so a second call
// continues from there.
bool BuscaFase(CfgScan &s, const char *name, RegFase *reg) {
    char word[100];
    while (s.skip_past('[')) {
        if (!s.word(reg->Nombre, sizeof reg->Nombre, "[", ']') || !reg->Nombre[0])
            s.fail("falta el nombre de una fase tras \"[\"");
        if (!s.literal("]")) s.fail("falta \"]\" tras el nombre de una fase");
        s.label_word("Mapa:", reg->Mapa, sizeof reg->Mapa);
        s.label_word("Fondo:", reg->Fondo, sizeof reg->Fondo);
        s.label_word("Nubes:", word, sizeof word);
        reg->Nubes = std::strcmp(word, "YES") == 0;
        s.label_word("Musica:", reg->Musica, sizeof reg->Musica);
        s.label_word("Nodriza:", reg->Nodriza, sizeof reg->Nodriza);
        reg->X = s.label_int("X:");
        reg->Y = s.label_int("Y:");
        s.label_word("Lluvia:", word, sizeof word);
        reg->Lluvia = std::strcmp(word, "YES") == 0;
        s.label_word("Codigo:", reg->Codigo, sizeof reg->Codigo);
        if (std::strcmp(reg->Nombre, name) == 0 || std::strcmp(reg->Codigo, name) == 0) return true;
    }
    return false;
}

namespace {

void PreparaFase(const RegFase &reg) {
    NUBES_ACTIVADAS = reg.Nubes;
    std::strcpy(NombreNodriza, reg.Nodriza);
    XNod = reg.X;
    YNod = reg.Y;
    Lluvia.Activa = reg.Lluvia;
    std::strcpy(CODIGO_ACTUAL, reg.Codigo);
    std::strcpy(FASE_ALCANZADA, reg.Nombre);
}

// From the loading picture to the menus' mode again; 1 when completed.
int16_t JuegaFase(const RegFase &reg) {
    if (!DemoDeprisa()) PonPantallaLoading();
    MODO = MODO_VIDEO_JUEGO;
    gestiona_modo_video();
    DemoEmpiezaFase(reg.Nombre);
    CargaGraphFase(reg.Fondo);
    LoadMapa(reg.Mapa, "mierda1");
    module = PlayMusic(reg.Musica);
    Fundido(palaux);
    SET_VESA();
    NuevoFrame();
    Fundido(palaux);

    int16_t completada = GestionPrincipal();
    DemoTerminaFase();
    if (!completada) {
        LiberaGraphFase();
        module = StopMusic(module);
        VuelveModoMenus();
        return 0;
    }
    VuelveModoMenus();
    module = StopMusic(module);
    LiberaGraphFase();
    return 1;
}

} // namespace

// The table is read again and searched from its start on every pass, so the next stage may sit
// anywhere in the file. The loop stops when a stage is not found, is not completed, or is not a
// chain stage.
void IniciaFase(const char *name) {
    char buscado[100];
    std::snprintf(buscado, sizeof buscado, "%s", name);
    for (;;) {
        CfgScan s(LeeTablaFases("fases.scr"), "fases.scr");
        RegFase reg;
        if (!BuscaFase(s, buscado, &reg)) return;
        PreparaFase(reg);
        GestionCompra();
        if (!JuegaFase(reg)) return;

        // The chain goes on from the record played, also when it was found by its code.
        int n = NumeroFaseCadena(reg.Nombre);
        if (n == 9) PonFinal();
        if (n == 0 || n == 9) return;
        std::snprintf(buscado, sizeof buscado, "FASE%d", n + 1);
    }
}

// BuscaFase also matches by code, so the search goes on until the record's own name matches;
// running out of records ends the program.
int16_t JuegaFaseSola(const char *nombre) {
    CfgScan s(LeeTablaFases("fases.scr"), "fases.scr");
    RegFase reg;
    do {
        if (!BuscaFase(s, nombre, &reg)) Fatal("La fase %s no esta en fases.scr.", nombre);
    } while (std::strcmp(reg.Nombre, nombre) != 0);
    PreparaFase(reg);
    return JuegaFase(reg);
}

void ReproduceDemo() {
    JuegaFaseSola(DemoActual().Fase);
}

// The background must be exactly XMAX wide and at least YMAX tall. With YMAX 480 and a background
// 2480 rows tall, PosMapa starts at 2000 and PosMapaTotal at 4000, a value that has to fit in
// int16_t.
void CargaGraphFase(const char *fondo) {
    char name[100];
    std::snprintf(name, sizeof name, "%s", fondo);
    nave_vida = loadpcx_modos(".\\player1\\navevida.pcx", pal);
    if (!nave_vida) Fatal("La imagen %s es demasiado pequena.", ".\\player1\\navevida.pcx");
    FondoFase = loadpcx_modos(name, pal);
    // The background copier reads XMAX x YMAX from row PosMapa, which counts down
    // to 0; the distance left to the end is twice that in 16 bits.
    if (!FondoFase || get_x(FondoFase) != XMAX || get_y(FondoFase) < YMAX ||
        2 * (get_y(FondoFase) - YMAX) > INT16_MAX)
        Fatal("El fondo %s no tiene el tamano de la pantalla.", fondo);
    PosMapa = static_cast<int16_t>(get_y(FondoFase) - YMAX);
    PosMapaTotal = static_cast<int16_t>(2 * PosMapa);
    LeeTiposCosa("cosas.scr");
    LeeTiposItem("items.scr");
    LeeTiposDisparo("Disparos.scr");
    LeeTiposDSpecial("DSpecial.scr");
    InitPlayer1(1);
    InitPlayer2(1);
    LeeTiposEnemigos("enemigos.scr");
    LeeTiposMovimiento("movement.scr");
    CompruebaTiposFase();
    // Three nodriza roots are created at (320, 50); FrameFase ends the stage when the screen and
    // map roots have no children left.
    CreaNodriza(&ListaNodrizas, nullptr, 320, 50, nullptr, nullptr);
    CreaNodriza(&ListaNodrizasPantalla, nullptr, 320, 50, nullptr, nullptr);
    CreaNodriza(&ListaNodrizasMapa, nullptr, 320, 50, nullptr, nullptr);
    CargaMenusFase();
}

void LiberaGraphFase() {
    // Roots that are null are skipped; every pointer freed here is then cleared.
    NodoNodriza **raices[] = {&ListaNodrizas, &ListaNodrizasPantalla, &ListaNodrizasMapa};
    for (NodoNodriza **r : raices) {
        if (!*r) continue;
        BorraArbol(r);
        list_delete(r, *r);
    }
    LiberaPlayer(&Player1);
    LiberaPlayer(&Player2);
    LiberaTiposCosa();
    LiberaTiposItem();
    LiberaTiposDisparo();
    LiberaTiposDSpecial();
    LiberaTiposEnemigos();
    LiberaTiposMovimiento();
    LiberaMenusFase();
    freeblock(nave_vida);
    nave_vida = nullptr;
    freeblock(FondoFase);
    FondoFase = nullptr;
}

void TestKeys(int16_t *fin, uint8_t *entrando2) {
    // Pause waits on the pause key through EsperaTeclado; the loop in FrameFase then holds the
    // game until the key is pressed again.
    if (RASTREO[KEY_PAUSA]) {
        JUEGO_PAUSA = 1;
        plat::set_paused(true);
        EsperaTeclado(&RASTREO[KEY_PAUSA]);
    }
    // F2 brings player 2 back with three lives only when they are out of lives and the continue
    // has not been used yet; it also marks player 2 as entering.
    if (RASTREO[KEY_F2] && Player2.Vidas == 0 && !ContinuePlayer2) {
        ContinuePlayer2 = 1;
        InitPlayer2(1);
        *entrando2 = 1;
        Player2.Vidas = 3;
    }
    if (RASTREO[KEY_F11]) cambia_brillo_monitor(pal);
    if (RASTREO[KEY_ESC]) *fin = 1;
}

// The order matters: the demo step comes first, so this frame's input is in place before anything
// reads it, and DemoFinFrame comes after presentation.
void FrameFase(EstadoFase &e) {
    Player *players[2] = {&Player1, &Player2};
    const int32_t *controles[2] = {&PLAYER1_CONTROLS, &PLAYER2_CONTROLS};

    DemoFrame();
    PutFondo(PosMapa, FondoFase);
    GestionaEnemigosMapa();
    GestionaEnemigos();
    GestionaNodrizas(ListaNodrizasPantalla);
    GestionaNodrizasMapa(ListaNodrizasMapa);
    GestionItems();
    GestionDisparos();
    GestionDisparosEnemigos();
    GestionDSpecial();

    // There are three cases: normal play, the stage-end sequence for players still alive, and game
    // over when nobody has lives left.
    bool alguien = Player1.Vidas != 0 || Player2.Vidas != 0;
    if (!e.final_fase && !GameOver) {
        for (int i = 0; i < 2; i++) {
            if (!players[i]->Vidas) continue;
            if (e.entrando[i])
                e.entrando[i] = GestionPlayerSalida(players[i]);
            else
                GestionPlayer(players[i]);
        }
    } else if (e.final_fase && alguien) {
        for (Player *p : players)
            if (p->Vidas) e.fin = GestionPlayerFinal(p);
    } else if (!alguien) {
        // Game over, also when the stage end comes while it runs: the
        // sequence ends the stage.
        e.fin = Game_Over();
    }

    GestionCosas();
    if (NUBES_ACTIVADAS) CreaNubes();

    if (!e.final_fase && !GameOver) {
        TestKeys(&e.fin, &e.entrando[1]);
        // Only the pause key leaves this loop; until then the frame waits on the retrace.
        while (JUEGO_PAUSA) {
            if (RASTREO[KEY_PAUSA]) {
                JUEGO_PAUSA = 0;
                EsperaTeclado(&RASTREO[KEY_PAUSA]);
            } else {
                wait_retrace();
            }
        }
        plat::set_paused(false);
        for (int i = 0; i < 2; i++)
            if (players[i]->Vidas && !e.entrando[i]) Controles(players[i], *controles[i]);
    }
    // the pointer is the desktop's unless a player flies with it
    plat::capture_pointer((Player1.Vidas && PLAYER1_CONTROLS == 2) ||
                          (Player2.Vidas && PLAYER2_CONTROLS == 2));

    GestionaLluvia();
    PintaStatus();

    // the frame waits for its due time and is then shown
    if (REAL_TIME) plat::pace_frame(e.ritmo);
    if (!TEMBLOR_PANTALLA) {
        copy_screen(virtual_);
    } else {
        // The counter reaches 50 and then ends the shake; frames alternate between normal and
        // displaced while it runs.
        if (++e.contador_temblor == FRAMES_TEMBLOR) {
            e.contador_temblor = 0;
            TEMBLOR_PANTALLA = 0;
        }
        if (e.fase_temblor == 1)
            copy_screen(virtual_);
        else
            PresentaDesplazado();
        e.fase_temblor ^= 1;
    }
    if (DemoFinFrame()) e.fin = 1;
    if (fase_frame_hook) fase_frame_hook();

    // The background scrolls twice. With a 2000-row excess, PosMapa goes 2000 to 0 while
    // PosMapaTotal goes 4000 to 2000. PosMapa then jumps back to 2000 and both reach 0 together.
    if (PosMapa > 0) {
        // Never past the top row, whatever the background's height.
        int16_t paso = PosMapa < VELOCIDAD_SCROLL ? PosMapa : VELOCIDAD_SCROLL;
        PosMapa = static_cast<int16_t>(PosMapa - paso);
        PosMapaTotal = static_cast<int16_t>(PosMapaTotal - paso);
    } else if (e.pasadas == 0) {
        e.pasadas = 1;
        PosMapa = static_cast<int16_t>(get_y(FondoFase) - YMAX);
    } else {
        PosMapa = 0;
        PosMapaTotal = 0;
        if (!ListaNodrizasPantalla->PrimerHijo && !ListaNodrizasMapa->PrimerHijo) e.final_fase = 1;
    }
}

// Returns 1 only when the stage end was reached without a game over; ESC or a demo stop give 0.
// After the fade the screen is cleared.
int16_t GestionPrincipal() {
    GameOver = 0;
    ESTA_JUGANDO = 1;
    EstadoFase e;
    while (!e.fin) FrameFase(e);

    plat::capture_pointer(false);
    Fundido(pal);
    std::memset(abuf, 0, static_cast<size_t>(get_x(virtual_)) * get_y(virtual_));
    copy_screen(virtual_);
    ESTA_JUGANDO = 0;
    return e.final_fase && !GameOver ? 1 : 0;
}
