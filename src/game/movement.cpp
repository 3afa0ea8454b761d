/*
 * Loads movement patterns from a script into a linked list of named step lists, finds them by
 * name, and runs one step per frame for a mover whose position, step index, wait counter and speed
 * the caller keeps. LeeTiposMovimiento must run before any lookup, and CompruebaTiposMovimiento
 * after it. GestionaMovimiento moves the mover, advances *paso at an edge or after a wait, and can
 * swap the pattern for "CAMICACE" while homing. It returns 1 once the last step has carried the
 * mover off screen.
 */
#include "game/movement.h"

#include <cstdio>
#include <cstring>

#include "game/player.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

TipoMovimiento *ListaTiposMovimiento = nullptr;

namespace {

struct NombrePaso {
    const char *name;
    uint8_t code;
};

// Maps script words to step codes; strcmp makes the match case-sensitive.
const NombrePaso PASOS[] = {
    {"LeftToRight", MOV_LEFT_TO_RIGHT},
    {"RightToLeft", MOV_RIGHT_TO_LEFT},
    {"UpToDown", MOV_UP_TO_DOWN},
    {"DownToUp", MOV_DOWN_TO_UP},
    {"Wait", MOV_WAIT},
    {"Parado", MOV_PARADO},
    {"Loop", MOV_LOOP},
    {"Camicace", MOV_CAMICACE},
};

} // namespace

uint8_t FindTipoMovimiento(const char *word) {
    for (const NombrePaso &p : PASOS)
        if (strcmp(word, p.name) == 0) return p.code;
    // 255 is never a real step, so the caller can reject the word.
    return MOV_DESCONOCIDO;
}

void LeeTiposMovimiento(const char *file) {
    LectorScript lector;
    AbreScript(&lector, file);
    while (BuscaRegistro(&lector)) {
        char name[LONG_NOMBRE_TIPO];
        LeeNombreRegistro(&lector, name);
        int32_t n = LeeClaveEntero(&lector, "NumMovimientos");
        // The bound keeps n steps plus the ending zero inside the 20-byte Pasos; a count of 0
        // would leave an empty pattern.
        if (n < 1 || n > MAX_PASOS_MOVIMIENTO) {
            char que[80];
            snprintf(que, sizeof que, "NumMovimientos: %d fuera de 1 a %d", n,
                     MAX_PASOS_MOVIMIENTO);
            ErrorScript(&lector, que);
        }
        // Zero-filled so the byte after the last read step is MOV_FIN.
        uint8_t pasos[MAX_PASOS_MOVIMIENTO + 1] = {};
        for (int32_t i = 0; i < n; ++i) {
            char word[LONG_PALABRA];
            LeeClavePalabra(&lector, "NameMovimiento", word, sizeof word);
            pasos[i] = FindTipoMovimiento(word);
            if (pasos[i] == MOV_DESCONOCIDO) {
                ErrorScriptTexto(&lector, "Error al asignar Movimiento a un movimiento.", word);
            }
        }
        auto *tipo = static_cast<TipoMovimiento *>(emalloc(sizeof(TipoMovimiento)));
        tipo->next = nullptr;
        memcpy(tipo->name, name, sizeof tipo->name);
        memcpy(tipo->Pasos, pasos, sizeof tipo->Pasos);
        list_insert(&ListaTiposMovimiento, tipo);
    }
    CierraScript(&lector);
}

void LiberaTiposMovimiento() {
    while (ListaTiposMovimiento) list_delete(&ListaTiposMovimiento, ListaTiposMovimiento);
}

TipoMovimiento *FIND_TIPO_MOVIMIENTO(const char *name) {
    for (TipoMovimiento *t = ListaTiposMovimiento; t; t = t->next)
        if (strcmp(t->name, name) == 0) return t;
    return nullptr;
}

// Only the ship's edges are tested, with the width of sprite 0. For the span (100, 140), px 90 and
// width 20, the right edge 110 lies inside, so the result is 1.
int16_t TesteaPosicionPlayer(int16_t izquierda, int16_t derecha, Player *player) {
    int px = player->x;
    int pw = AnchoBloque(player->Spr[0]);
    if (izquierda < px && px < derecha) return 1;
    if (izquierda < px + pw && px + pw < derecha) return 1;
    return 0;
}

int16_t GestionaMovimiento(int16_t *x, int16_t *y, TipoMovimiento **movimiento, int16_t *paso,
                           int16_t *espera, int16_t *velocidad, int16_t margenx, int16_t margeny,
                           int16_t ancho, int16_t alto, int16_t offsetx) {
    TipoMovimiento *mov = *movimiento;
    if (!mov) return 0;
    int16_t i = *paso;
    // With i at most 18, the look-ahead at i + 1 stays within Pasos.
    if (i < 0 || i >= MAX_PASOS_MOVIMIENTO) return 0;
    uint8_t s = mov->Pasos[i];
    uint8_t n = mov->Pasos[i + 1];
    // A middle step turns at the margin; the last step keeps going until the mover is fully off
    // screen.
    bool ultimo = n == MOV_FIN;
    int16_t v = *velocidad;
    switch (s) {
    case MOV_LEFT_TO_RIGHT:
        *x = static_cast<int16_t>(*x + v);
        if (!ultimo) {
            // With ancho 32 and margenx 4, the step ends once x + 32 passes XMAX - 4.
            if (*x + ancho > XMAX - margenx) ++*paso;
        } else if (*x > XMAX) {
            return 1;
        }
        break;
    case MOV_RIGHT_TO_LEFT:
        *x = static_cast<int16_t>(*x - v);
        if (!ultimo) {
            if (*x < margenx) ++*paso;
        } else if (*x + margenx < 0) {
            return 1;
        }
        break;
    case MOV_UP_TO_DOWN:
        *y = static_cast<int16_t>(*y + v);
        if (!ultimo) {
            if (*y + alto > YMAX - margeny) ++*paso;
        } else if (*y > YMAX) {
            return 1;
        }
        break;
    case MOV_DOWN_TO_UP:
        *y = static_cast<int16_t>(*y - v);
        if (!ultimo) {
            if (*y < margeny) ++*paso;
        } else if (*y + margeny < 0) {
            return 1;
        }
        break;
    case MOV_WAIT:
        // The counter is never reset: only the first Wait a mover meets holds it.
        if (*espera >= 30)
            ++*paso;
        else
            ++*espera;
        break;
    case MOV_PARADO:
        *y = static_cast<int16_t>(*y + VELOCIDAD_SCROLL);
        if (*y > YMAX) return 1;
        break;
    case MOV_LOOP:
        *paso = 0;
        break;
    case MOV_CAMICACE: {
        // The following step only gives the diagonal's direction; *paso never advances here, so it
        // never runs on its own.
        if (n == MOV_LEFT_TO_RIGHT) {
            *y = static_cast<int16_t>(*y + v);
            *x = static_cast<int16_t>(*x + v);
            if (*x > XMAX) return 1;
        } else if (n == MOV_RIGHT_TO_LEFT) {
            *y = static_cast<int16_t>(*y + v);
            *x = static_cast<int16_t>(*x - v);
            if (*x + margenx < 0) return 1;
        }
        if (*y + margeny < 0) return 1;
        int16_t izq = static_cast<int16_t>(*x + offsetx);
        int16_t der = static_cast<int16_t>(*x + offsetx + ancho);
        // This runs on every frame of overlap, so the speed grows by 5 each time.
        if (TesteaPosicionPlayer(izq, der, &Player1) || TesteaPosicionPlayer(izq, der, &Player2)) {
            // Checked at stage load whenever a pattern homes; kept as is otherwise.
            TipoMovimiento *camicace = FIND_TIPO_MOVIMIENTO("CAMICACE");
            if (camicace) *movimiento = camicace;
            *velocidad = static_cast<int16_t>(*velocidad + 5);
        }
        break;
    }
    default:
        break;
    }
    mov = *movimiento;
    // On step 0 of a pattern with more than one step, a mover still above the screen also moves
    // down by its speed. With y -20 and speed 4, a horizontal step also brings y to -16.
    if (*paso == 0 && mov->Pasos[1] != MOV_FIN && *y < 0)
        *y = static_cast<int16_t>(*y + *velocidad);
    return 0;
}

void CompruebaTiposMovimiento() {
    // When "CAMICACE" exists there is nothing to check; otherwise any pattern with a Camicace step
    // is fatal.
    if (FIND_TIPO_MOVIMIENTO("CAMICACE")) return;
    for (TipoMovimiento *t = ListaTiposMovimiento; t; t = t->next)
        for (int i = 0; i < MAX_PASOS_MOVIMIENTO && t->Pasos[i]; ++i)
            if (t->Pasos[i] == MOV_CAMICACE) {
                char msg[200];
                snprintf(msg, sizeof msg,
                         "Error en el fichero movement.scr, registro [%s]: Camicace sin el "
                         "movimiento CAMICACE.\n",
                         t->name);
                GERROR(msg);
            }
}
