#include "game/tipos.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/globales.h"
#include "game/movement.h"
#include "game/requeridos.h"
#include "graph/graph.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

namespace {

char mensaje[400];

// The longest key of any script is far below this; keys come from the program.
constexpr int MAX_FORMATO = 96;

// Skips white space, as a blank of a format does.
void salta_blancos(FILE *f) {
    int c;
    while ((c = getc(f)) != EOF && isspace(c)) {
    }
    if (c != EOF) ungetc(c, f);
}

// Matches "<key>:" as the ordinary characters of a format do; the caller goes on
// with the blank and the conversion.
bool lee_literal(FILE *f, const char *clave) {
    char formato[MAX_FORMATO];
    int n = 0;
    for (const char *p = clave; *p && n < MAX_FORMATO - 8; ++p) {
        if (*p == '%') formato[n++] = '%';
        formato[n++] = *p;
    }
    snprintf(formato + n, sizeof formato - n, ":%%n");
    int hecho = -1;
    if (fscanf(f, formato, &hecho) == EOF) return false;
    return hecho >= 0;
}

enum { CLAVE_OK = 1, CLAVE_NO = 0, CLAVE_LARGA = -1, CLAVE_SIN_VALOR = -2 };

// Reads "<key>: %s" with the word bounded by size.
int lee_clave(LectorScript *lector, const char *clave, char *word, int size) {
    word[0] = 0;
    if (!lee_literal(lector->f, clave)) return CLAVE_NO;
    char formato[16];
    snprintf(formato, sizeof formato, " %%%ds", size - 1);
    if (fscanf(lector->f, formato, word) != 1) return CLAVE_SIN_VALOR;
    int c = getc(lector->f);
    if (c != EOF) {
        ungetc(c, lector->f);
        if (!isspace(c)) return CLAVE_LARGA;
    }
    salta_blancos(lector->f);
    return CLAVE_OK;
}

[[noreturn]] void error_clave(LectorScript *lector, const char *clave, int r) {
    char que[160];
    if (r == CLAVE_NO)
        snprintf(que, sizeof que, "se esperaba la clave \"%s:\"", clave);
    else if (r == CLAVE_LARGA)
        snprintf(que, sizeof que, "valor de %s demasiado largo", clave);
    else
        snprintf(que, sizeof que, "valor de %s no valido", clave);
    ErrorScript(lector, que);
}

} // namespace

void ErrorScript(LectorScript *lector, const char *que) {
    CierraScript(lector);
    if (lector->registro[0])
        snprintf(mensaje, sizeof mensaje, "Error en el fichero %s, registro [%s]: %s.\n",
                 lector->fichero, lector->registro, que);
    else
        snprintf(mensaje, sizeof mensaje, "Error en el fichero %s: %s.\n", lector->fichero, que);
    GERROR(mensaje);
}

void ErrorScriptTexto(LectorScript *lector, const char *texto, const char *valor) {
    CierraScript(lector);
    // Where it happened goes on a line of its own, so the game's own text is the
    // last thing on the console (and in the log).
    printf("Fichero %s, registro [%s]: %s\n", lector->fichero, lector->registro, valor);
    fflush(stdout);
    GERROR(texto);
}

void AbreScript(LectorScript *lector, const char *fichero) {
    // The archive's open writes the name in capitals: hand it a copy.
    char nombre[LONG_PALABRA];
    snprintf(nombre, sizeof nombre, "%s", fichero);
    lector->fichero = fichero;
    lector->registro[0] = 0;
    lector->f = FOpen(nombre, "rt");
    if (!lector->f) {
        snprintf(mensaje, sizeof mensaje, "No se puede abrir el fichero %s.\n", fichero);
        GERROR(mensaje);
    }
}

void CierraScript(LectorScript *lector) {
    if (lector->f) FClose(lector->f);
    lector->f = nullptr;
}

int16_t BuscaRegistro(LectorScript *lector) {
    int c;
    while ((c = getc(lector->f)) != EOF)
        if (c == '[') return 1;
    return 0;
}

int16_t LeeNombreRegistroSi(LectorScript *lector, char *name) {
    char formato[16];
    snprintf(formato, sizeof formato, " %%%ds", LONG_NOMBRE_TIPO - 1);
    name[0] = 0;
    lector->registro[0] = 0;
    if (fscanf(lector->f, formato, name) != 1) return NOMBRE_FALTA;
    int c = getc(lector->f);
    if (c != EOF) ungetc(c, lector->f);
    snprintf(lector->registro, sizeof lector->registro, "%s", name);
    if (c != EOF && !isspace(c)) return NOMBRE_LARGO;
    // " ]": a "]" written against the name is already part of it, and then no
    // separate one follows; the key lines start after the white space.
    salta_blancos(lector->f);
    c = getc(lector->f);
    if (c != ']' && c != EOF) ungetc(c, lector->f);
    salta_blancos(lector->f);
    return NOMBRE_OK;
}

void LeeNombreRegistro(LectorScript *lector, char *name) {
    switch (LeeNombreRegistroSi(lector, name)) {
    case NOMBRE_FALTA:
        ErrorScript(lector, "registro sin nombre");
    case NOMBRE_LARGO:
        ErrorScript(lector, "nombre de 30 caracteres o mas");
    default:
        break;
    }
}

bool LeeLineaClave(LectorScript *lector, char *clave, int size_clave, char *word, int size) {
    for (;;) {
        salta_blancos(lector->f);
        int c = getc(lector->f);
        if (c == EOF) return false;
        ungetc(c, lector->f);
        if (c == '[') return false;
        // the key: up to its colon, white space or the end
        int n = 0;
        while ((c = getc(lector->f)) != EOF && c != ':' && !isspace(c))
            if (n < size_clave - 1) clave[n++] = char(c);
        clave[n] = 0;
        if (c == ':') {
            char formato[16];
            snprintf(formato, sizeof formato, " %%%ds", size - 1);
            word[0] = 0;
            if (fscanf(lector->f, formato, word) == 1) {
                // what does not fit the word stays unread
                while ((c = getc(lector->f)) != EOF && !isspace(c)) {
                }
            }
            return true;
        }
        // no colon: the rest of the line is passed over
        while (c != EOF && c != '\n') c = getc(lector->f);
    }
}

void LeeClavePalabra(LectorScript *lector, const char *clave, char *word, int size) {
    int r = lee_clave(lector, clave, word, size);
    if (r != CLAVE_OK) error_clave(lector, clave, r);
}

namespace {

// "<key>: %d" without reporting: the CLAVE_ code.
int lee_entero(LectorScript *lector, const char *clave, int32_t *valor) {
    if (!lee_literal(lector->f, clave)) return CLAVE_NO;
    // %d: white space, a sign, digits; the number ends at the first other
    // character, which is left for the next key. Out of 32 bits is an error.
    FILE *f = lector->f;
    salta_blancos(f);
    int c = getc(f);
    bool negativo = false;
    if (c == '+' || c == '-') {
        negativo = c == '-';
        c = getc(f);
    }
    int64_t v = 0;
    int digitos = 0;
    while (c != EOF && isdigit(c)) {
        v = v * 10 + (c - '0');
        if (v > int64_t(INT32_MAX) + 1) break;
        ++digitos;
        c = getc(f);
    }
    if (c != EOF) ungetc(c, f);
    if (negativo) v = -v;
    if (digitos == 0 || v > INT32_MAX || v < INT32_MIN) return CLAVE_SIN_VALOR;
    salta_blancos(f);
    *valor = static_cast<int32_t>(v);
    return CLAVE_OK;
}

} // namespace

int32_t LeeClaveEntero(LectorScript *lector, const char *clave) {
    int32_t v = 0;
    int r = lee_entero(lector, clave, &v);
    if (r != CLAVE_OK) error_clave(lector, clave, r);
    return v;
}

bool PruebaClaveEntero(LectorScript *lector, const char *clave, int32_t *valor) {
    return lee_entero(lector, clave, valor) == CLAVE_OK;
}

bool PruebaClavePalabra(LectorScript *lector, const char *clave, char *word, int size) {
    return lee_clave(lector, clave, word, size) == CLAVE_OK;
}

uint8_t LeeClaveFlag(LectorScript *lector, const char *clave) {
    char word[LONG_PALABRA];
    LeeClavePalabra(lector, clave, word, sizeof word);
    return strcmp(word, "YES") == 0 ? 1 : 0;
}

SAMPLE *LeeSonido(LectorScript *lector) {
    char word[LONG_PALABRA];
    LeeClavePalabra(lector, "Sound", word, sizeof word);
    return LoadSonido(word);
}

TipoCosa *LeeClaveCosa(LectorScript *lector, const char *clave, char *word, int size) {
    LeeClavePalabra(lector, clave, word, size);
    return FIND_TIPO_COSA(word);
}

void LeeSprites(LectorScript *lector, const char *clave_num, int32_t *num, Block **spr,
                int capacidad, bool uno_si_cero) {
    int32_t n = LeeClaveEntero(lector, clave_num);
    if (n < 0 || n > capacidad) {
        char que[160];
        snprintf(que, sizeof que, "%s: %d fuera de 0 a %d", clave_num, n, capacidad);
        ErrorScript(lector, que);
    }
    for (int i = 0; i < capacidad; ++i) spr[i] = nullptr;
    // The count is stored first, so a failure half way frees what was loaded.
    *num = 0;
    int32_t cargar = (n == 0 && uno_si_cero) ? 1 : n;
    uint8_t paleta[768];
    for (int32_t i = 0; i < cargar; ++i) {
        char word[LONG_PALABRA];
        LeeClavePalabra(lector, "NameSpr", word, sizeof word);
        spr[i] = loadpcx_modos(word, paleta);
        if (i > 0) *num = i + 1;
    }
    *num = n;
}

void LiberaSprites(int32_t num, Block **spr) {
    int32_t n = num > 0 ? num : 1;
    for (int32_t i = 0; i < n; ++i) {
        freeblock(spr[i]);
        spr[i] = nullptr;
    }
}

int32_t MitadModo13(int32_t v) {
    return MODO == MODO_320x200 ? (v >> 1) : v;
}

uint8_t CalculaColision(int16_t ax1, int16_t ay1, int16_t ax2, int16_t ay2, int16_t bx1,
                        int16_t by1, int16_t bx2, int16_t by2) {
    int l1 = ax1, l2 = ax2, s1 = bx1, s2 = bx2;
    if (ax2 - ax1 < bx2 - bx1) {
        l1 = bx1, l2 = bx2, s1 = ax1, s2 = ax2;
    }
    int m1 = ay1, m2 = ay2, t1 = by1, t2 = by2;
    if (by2 - by1 > ay2 - ay1) {
        m1 = by1, m2 = by2, t1 = ay1, t2 = ay2;
    }
    bool x = (l1 < s1 && s1 < l2) || (l1 < s2 && s2 < l2);
    bool y = (m1 < t1 && t1 < m2) || (m1 < t2 && t2 < m2);
    return (x && y) ? 1 : 0;
}

void PuntoAleatorio(int16_t x, int16_t y, int16_t w, int16_t h, int16_t *px, int16_t *py) {
    int rx = rand();
    int ry = rand();
    *px = static_cast<int16_t>(x + (w > 0 ? rx % w : 0));
    *py = static_cast<int16_t>(y + (h > 0 ? ry % h : 0));
}

int16_t AnchoBloque(const Block *b) {
    return b ? static_cast<int16_t>(b->width) : 0;
}
int16_t AltoBloque(const Block *b) {
    return b ? static_cast<int16_t>(b->height) : 0;
}

namespace {

bool existe(const TipoRequerido &t) {
    switch (t.script) {
    case ScriptTipos::Cosas:
        return FIND_TIPO_COSA(t.nombre);
    case ScriptTipos::Disparos:
        return FIND_TIPO_DISPARO(t.nombre);
    case ScriptTipos::DSpecial:
        return FIND_TIPO_DSPECIAL(t.nombre);
    case ScriptTipos::Movimientos:
        break;
    }
    return FIND_TIPO_MOVIMIENTO(t.nombre);
}

void requiere(const TipoRequerido &t) {
    if (existe(t)) return;
    snprintf(mensaje, sizeof mensaje, "Falta el tipo %s en el fichero %s.\n", t.nombre,
             FicheroScript(t.script));
    GERROR(mensaje);
}

} // namespace

void CompruebaTiposScript(ScriptTipos script) {
    for (const TipoRequerido &t : TiposRequeridos())
        if (t.script == script && t.cuando == CuandoRequerido::Siempre) requiere(t);
}

void CompruebaTiposFase() {
    for (const TipoRequerido &t : TiposRequeridos())
        if (t.cuando == CuandoRequerido::Siempre ||
            (t.cuando == CuandoRequerido::ConNubes && NUBES_ACTIVADAS))
            requiere(t);
    CompruebaTiposMovimiento(); // a homing pattern needs CAMICACE, with its own message
}
