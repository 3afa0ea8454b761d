/*
 * Runs the shop between stages. It loads the shop picture with its palette and the menu sound,
 * copies the seven item slots into StructMenus.Compra and fades the picture in. Then it loops:
 * each pass redraws the picture, draws and reads the column of each player who has lives, and
 * shows the current code. It stops when a pass asks to leave. The sound and picture are freed at
 * the end and their pointers nulled.
 */
#include "flow/compra.h"

#include <cstdio>
#include <cstring>

#include "game/globales.h"
#include "game/player.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "runtime/keyboard.h"
#include "runtime/sound.h"

uint8_t PalMenusCompra[768];

namespace {

constexpr uint8_t KEY_ESC = 0x01, KEY_F2 = 0x3C;
constexpr uint8_t COLOR_MARCA = 224;

// Seven slots, one per row of FILAS; they are copied into StructMenus.Compra on each visit to the
// shop, and the chosen one is found there by index.
constexpr ArticuloCompra ARTICULOS[7] = {
    {41, 71, 15},   {41, 125, 30},  {41, 179, 60},   {41, 232, 120},
    {41, 285, 240}, {41, 338, 500}, {41, 392, 2500},
};
// Text rows for each slot's count in 640x480 terms: rows 0 to NUM_ESPECIALES-1 show ammunition and
// row 6 shows lives.
constexpr int16_t FILAS[7] = {90, 145, 199, 250, 305, 357, 411};

// A key the player has not bound is a null pointer and never counts as pressed.
bool Pulsada(const uint8_t *tecla) {
    return tecla && *tecla;
}

// Centres a number on a column: with TextWidth 8, "120" has length 3 and starts 12 pixels left of
// centro.
void Centrado(int16_t centro, int16_t y, int32_t valor) {
    char t[16];
    std::snprintf(t, sizeof t, "%d", valor);
    int32_t len = static_cast<int32_t>(std::strlen(t));
    DrawText(static_cast<int16_t>(centro - (TextWidth / 2) * len), y, t, 0, 0);
}

// One player's column: money, counts, lives and the highlight of the selection.
void PintaColumna(const Player *p, int16_t xdinero, int16_t centro, int16_t desplazamiento,
                  int16_t sel) {
    char t[16];
    std::snprintf(t, sizeof t, "%d", p->Dinero);
    DrawText(xdinero, 46, t, 0, 0);
    for (int i = 0; i < NUM_ESPECIALES; i++) Centrado(centro, FILAS[i], p->Municion[i]);
    Centrado(centro, FILAS[6], p->Vidas);
    const ArticuloCompra &a = StructMenus.Compra[sel];
    // Slot positions are in 640x480 and are scaled to the current mode; player 2's highlight is
    // the same slot moved 321 pixels right.
    int16_t x = static_cast<int16_t>((a.x + desplazamiento) * XMAX / 640);
    int16_t y = static_cast<int16_t>(a.y * YMAX / 480);
    cuadrado_simple(x, y, x + 229, y + 41, COLOR_MARCA, COLOR_MARCA);
}

} // namespace

// Returns true only on Esc, which is read from RASTREO and so ends the shop for both players.
bool TestKeysMenuCarga(Player *player, int32_t, int16_t *sel) {
    if (RASTREO[KEY_ESC]) return true;
    // F2 brings player 2 into the game with 3 lives, once only, since ContinuePlayer2 stays set.
    if (RASTREO[KEY_F2] && !ContinuePlayer2) {
        Player2.Vidas = 3;
        ContinuePlayer2 = 1;
    }
    if (Pulsada(player->TeclaArriba)) {
        // The selection is kept within the seven slots, 0 to 6; the sound plays only when it
        // actually moves.
        if (*sel > 0) {
            (*sel)--;
            PlaySonido(StructMenus.Sonido, INIT_CHANEL);
        }
        // Each handled press is followed by EsperaTeclado on the same key before any other key is
        // read.
        EsperaTeclado(player->TeclaArriba);
    }
    if (Pulsada(player->TeclaAbajo)) {
        if (*sel < 6) {
            (*sel)++;
            PlaySonido(StructMenus.Sonido, INIT_CHANEL);
        }
        EsperaTeclado(player->TeclaAbajo);
    }
    if (Pulsada(player->TeclaDisparo)) {
        int32_t precio = StructMenus.Compra[*sel].Precio;
        // A purchase needs money at least equal to the price, so spending down to exactly 0 is
        // allowed; otherwise nothing happens.
        if (player->Dinero - precio >= 0) {
            player->Dinero -= precio;
            // Slots below NUM_ESPECIALES add one unit of that special's ammunition; any other slot
            // adds a life.
            if (*sel < NUM_ESPECIALES)
                player->Municion[*sel]++;
            else
                player->Vidas++;
        }
        EsperaTeclado(player->TeclaDisparo);
        return false;
    }
    return false;
}

void GestionCompra() {
    StructMenus.Sonido = LoadSonido(".\\WAV\\MENUS.WAV");
    StructMenus.MenuCompra = loadpcx_modos(".\\menus\\MCompra.pcx", PalMenusCompra);
    std::memcpy(StructMenus.Compra, ARTICULOS, sizeof ARTICULOS);

    put_block(0, 0, StructMenus.MenuCompra);
    copy_screen(virtual_);
    fade_in(0, 255, 1, PalMenusCompra);

    int16_t sel1 = 0, sel2 = 0;
    bool salir = false;
    while (!salir) {
        // Who shops is fixed for the pass: a player who joins shops from the next.
        bool en1 = Player1.Vidas != 0, en2 = Player2.Vidas != 0;
        put_block(0, 0, StructMenus.MenuCompra);
        if (en1) {
            PintaColumna(&Player1, 221, 250, 0, sel1);
            // In a pass where both players shop, player 2's result replaces player 1's; both read
            // the same Esc key, so the two results agree.
            salir = TestKeysMenuCarga(&Player1, PLAYER1_CONTROLS, &sel1);
        }
        if (en2) {
            PintaColumna(&Player2, 542, 571, 321, sel2);
            salir = TestKeysMenuCarga(&Player2, PLAYER2_CONTROLS, &sel2);
        }
        // With nobody in the game no key would be read: Esc still leaves.
        if (!en1 && !en2) salir = RASTREO[KEY_ESC] != 0;
        char codigo[40];
        std::snprintf(codigo, sizeof codigo, "Codigo Actual: %s", CODIGO_ACTUAL);
        DrawText(80, 7, codigo, 0, 0);
        copy_screen(virtual_);
    }

    FreeSonido(StructMenus.Sonido);
    StructMenus.Sonido = nullptr;
    freeblock(StructMenus.MenuCompra);
    StructMenus.MenuCompra = nullptr;
}
