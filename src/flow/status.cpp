/*
 * Draws the per-frame status overlay for each player: lives, energy bar, current special weapon
 * with its ammunition, and the score. It also spawns clouds at random and runs the game-over
 * picture. Game_Over keeps its progress in two file-level counters, so it is called once per frame
 * until it returns 1. It then resets them, so the next game over starts again from the picture
 * alone. All status text is drawn through TextoStatus in one colour.
 */
#include "flow/status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flow/pantallas.h"
#include "game/cosas.h"
#include "game/disparos_esp.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/font.h"
#include "graph/graph.h"

namespace {

constexpr uint8_t COLOR_TEXTO = 141;
constexpr uint8_t COLOR_MARCO = 140;
constexpr uint8_t COLOR_ENERGIA = 194;

// Game-over sequence: frames of the picture alone, then frames of fading.
int16_t ContadorMuestra = 100;
// Counts down only after ContadorMuestra reaches zero; each of these frames fades the palette one
// more step.
int16_t ContadorFundido = 64;

// The frame is drawn from y-104 to y-2, on the left edge for Player1 and the right edge for any
// other player. The fill rises from y-3 by Energia rows. Example: an Energia of 100 fills up to
// y-103, just under the frame's top.
void BarraEnergia(int16_t y, const Player *player) {
    int16_t m1, m2, r1, r2; // frame columns, fill columns
    if (player == &Player1) {
        m1 = 1, m2 = 7, r1 = 2, r2 = 6;
    } else {
        m1 = XMAX - 8, m2 = XMAX - 2, r1 = XMAX - 7, r2 = XMAX - 3;
    }
    int16_t top = y - 104, bottom = y - 2;
    line(m1, top, m2, top, COLOR_MARCO);
    line(m1, bottom, m2, bottom, COLOR_MARCO);
    line(m1, top, m1, bottom, COLOR_MARCO);
    line(m2, top, m2, bottom, COLOR_MARCO);
    cuadrado(r1, y - 3 - player->Energia, r2, y - 3, COLOR_ENERGIA, COLOR_ENERGIA, COLOR_ENERGIA);
}

// Status text: it passes over every row of the scrolling ground, and no single
// colour reads on both its dark and its bright ends.
void TextoStatus(int16_t x, int16_t y, const char *texto) {
    DrawTextTinta(x, y, texto, COLOR_TEXTO);
}

} // namespace

void PintaVidaPlayer(int16_t x, int16_t y, Player *player) {
    // A player with no lives gets only the prompt, and only while ContinuePlayer2 is false; no bar
    // or weapon is drawn.
    if (player->Vidas == 0) {
        if (!ContinuePlayer2) TextoStatus(x, y, "Pulsa F2");
        return;
    }
    int16_t w = get_x(nave_vida), h = get_y(nave_vida);
    PutSprite(x, y, nave_vida);
    char vidas[16];
    std::snprintf(vidas, sizeof vidas, "X %d", player->Vidas);
    // Bottom-aligns the text with the ship picture.
    int16_t ty = static_cast<int16_t>(y + h - TextHeight);
    TextoStatus(static_cast<int16_t>(x + w + TextWidth), ty, vidas);
    BarraEnergia(y, player);

    int32_t e = player->EspecialActual;
    // With a special index out of range, or a type without a menu picture, only lives and energy
    // are shown.
    if (e < 0 || e >= NUM_ESPECIALES) return;
    TipoDSpecial *tipo = player->TiposEspecial[e];
    if (!tipo || !tipo->DMenu) return;
    int32_t len = static_cast<int32_t>(std::strlen(vidas));
    // Places the weapon picture after the "X n" text with one character of gap: x + w + TextWidth
    // * (1 + len).
    int16_t xi = static_cast<int16_t>(x + w + TextWidth * (1 + len));
    // Bottom-aligned with the ship picture, so it keeps the status's margin.
    PutSprite(xi, static_cast<int16_t>(y + h - get_y(tipo->DMenu)), tipo->DMenu);
    char municion[24];
    std::snprintf(municion, sizeof municion, "X %d", player->Municion[e]);
    TextoStatus(static_cast<int16_t>(xi + get_x(tipo->DMenu) + TextWidth), ty, municion);
}

void GestionaPuntuacion(int16_t x, int16_t y, Player *player) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "SCORE: %d", player->Puntuacion);
    TextoStatus(x, y, texto);
}

void CreaNubes() {
    // Two independent draws from 0-49 match once in 50 calls on average. The cloud starts at y
    // -100, above the screen, with x in 0-499.
    int a = std::rand() % 50;
    int b = std::rand() % 50;
    if (a != b) return;
    static const char *const nubes[3] = {"NUBE1", "NUBE2", "NUBE3"};
    TipoCosa *tipo = FIND_TIPO_COSA(nubes[std::rand() % 3]);
    int16_t x = static_cast<int16_t>(std::rand() % 500);
    if (tipo) CreaCosa(x, -100, tipo);
}

uint8_t Game_Over() {
    Block *g = StructMenus.GameOver;
    auto dibuja = [g] {
        if (g)
            PutSprite(static_cast<int16_t>(XMAX / 2 - get_x(g) / 2),
                      static_cast<int16_t>(YMAX / 2 - get_y(g) / 2), g);
    };
    // The first 100 calls show only the picture.
    if (ContadorMuestra) {
        ContadorMuestra--;
        dibuja();
        return 0;
    }
    if (ContadorFundido) {
        dibuja();
        ContadorFundido--;
        fade_out1(0, 255, 1, pal);
        return 0;
    }
    // The reset comes before PonMuerte, so a later game over runs the full 100 + 64 calls again.
    ContadorMuestra = 100;
    ContadorFundido = 64;
    PonMuerte();
    return 1;
}
