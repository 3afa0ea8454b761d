// What every type script shares: the record syntax ("[ name ]" then fixed key
// lines), flags, sprite lists, sounds, explosion references, and the box test
// used by every collision in the game.
//
// A record's keys are matched the way formatted input matches them: the key and
// its colon word for word, any white space (or none) after the colon, any white
// space at the line end. A key that does not match, a name of 30 characters or
// more, or a list longer than its record are data errors: they end the game
// through GERROR with a message naming the file and the record.
#pragma once

#include <cstdint>
#include <cstdio>

struct Block;
struct SAMPLE;
struct TipoCosa;
enum class ScriptTipos;

constexpr int LONG_NOMBRE_TIPO = 30; // name field of a type record, terminator included
constexpr int MAX_SPR_TIPO = 30;     // sprites of a shot, thing or item kind
constexpr int LONG_PALABRA = 100;    // a value word (file names and kind names)

// One script being read: the open file, its name and the record in hand (for
// the messages).
struct LectorScript {
    FILE *f;
    const char *fichero;
    char registro[LONG_NOMBRE_TIPO];
};

// Opens the script through the redirected file access (mode "rt"); a script that
// cannot be opened is fatal.
void AbreScript(LectorScript *lector, const char *fichero);
void CierraScript(LectorScript *lector);
// Skips to just after the next "["; 0 at the end of the file.
int16_t BuscaRegistro(LectorScript *lector);
// " %s ]\n": the record's name, into name (LONG_NOMBRE_TIPO bytes) and the
// reader's record name. The name is one word: a "]" written against it is part
// of it. No name, or one of 30 characters or more, is fatal.
void LeeNombreRegistro(LectorScript *lector, char *name);
// The same without reporting: NOMBRE_OK, NOMBRE_FALTA or NOMBRE_LARGO.
enum { NOMBRE_OK = 0, NOMBRE_FALTA = 1, NOMBRE_LARGO = 2 };
int16_t LeeNombreRegistroSi(LectorScript *lector, char *name);

// For a reader that passes over every key of a record whatever its kind (the
// data check): the next "<key>: %s" line, the key without its colon. False at
// the record's end, the next "[" or the end of the file. A line whose first word
// holds no colon is skipped; key and word are cut to their sizes.
bool LeeLineaClave(LectorScript *lector, char *clave, int size_clave, char *word, int size);

// "<key>: %d\n"
int32_t LeeClaveEntero(LectorScript *lector, const char *clave);
// "<key>: %s\n" into word (size bytes, terminator included; longer is fatal).
void LeeClavePalabra(LectorScript *lector, const char *clave, char *word, int size);
// Key readers for records that are only passed over: false where the key line
// does not match, and nothing is reported.
bool PruebaClaveEntero(LectorScript *lector, const char *clave, int32_t *valor);
bool PruebaClavePalabra(LectorScript *lector, const char *clave, char *word, int size);
// A flag: 1 for exactly "YES", 0 for any other word.
uint8_t LeeClaveFlag(LectorScript *lector, const char *clave);
// "Sound: %s", loaded with LoadSonido (null when sound is off).
SAMPLE *LeeSonido(LectorScript *lector);
// "<key>: %s" naming a thing kind; null when there is no such kind.
TipoCosa *LeeClaveCosa(LectorScript *lector, const char *clave, char *word, int size);

// "<count key>: %d" and then that many "NameSpr: %s" lines, each loaded with
// loadpcx_modos (palette discarded) into spr[0 .. n-1]. A count above capacidad
// or below 0 is fatal. With a count of 0: uno_si_cero reads one "NameSpr" line
// into spr[0] (beam tiles), otherwise spr[0] is left null. *num follows the
// pictures loaded, so a record left half read is freed by LiberaSprites.
void LeeSprites(LectorScript *lector, const char *clave_num, int32_t *num, Block **spr,
                int capacidad, bool uno_si_cero);
// Gives back spr[0 .. num-1] (or spr[0] alone for num 0) with freeblock.
void LiberaSprites(int32_t num, Block **spr);

// Fatal data error in the record being read: "Error en el fichero <file>, registro
// [<name>]: <what>." Both close the script first.
[[noreturn]] void ErrorScript(LectorScript *lector, const char *que);
// The same with a message of the game's own, given to GERROR exactly as it is;
// the file, the record and the word that failed are printed on the line before.
[[noreturn]] void ErrorScriptTexto(LectorScript *lector, const char *texto, const char *valor);

// Speeds and coordinates stored for 640x480 are halved in mode 13h (arithmetic
// shift, so -5 becomes -3).
int32_t MitadModo13(int32_t v);

// The box test: boxes as left, top, right, bottom. 1 when an end of the
// narrower interval lies strictly inside the wider one, on both axes.
uint8_t CalculaColision(int16_t ax1, int16_t ay1, int16_t ax2, int16_t ay2, int16_t bx1,
                        int16_t by1, int16_t bx2, int16_t by2);

// A random point of the box (x, y, w, h): the x number drawn first. A box of
// width or height 0 gives its corner on that axis.
void PuntoAleatorio(int16_t x, int16_t y, int16_t w, int16_t h, int16_t *px, int16_t *py);

// Width and height of a block, 0 for null.
int16_t AnchoBloque(const Block *b);
int16_t AltoBloque(const Block *b);

// Stage-load check of the kinds the program names itself (player gun, explosions,
// smoke, clouds when the stage has them, the homing pattern when a pattern homes):
// a missing one is fatal, naming it and its script. Run after the scripts are read.
void CompruebaTiposFase();
// The kinds of one script that every stage requires (game/requeridos.h).
void CompruebaTiposScript(ScriptTipos script);
