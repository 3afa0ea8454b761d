// The high-score table: the ten best games, kept in the player's folder as
// "zoltamires.hi", one game a line.
#pragma once

#include <cstdint>
#include <string>

constexpr int NUM_RECORDS = 10;

struct Record {
    int32_t Puntos;    // above 0
    char Fase[16];     // the last stage reached, by its name
    uint8_t Jugadores; // 1 or 2
    char Nombre[4];    // three letters
};

struct TablaRecords {
    Record Lista[NUM_RECORDS]; // best first
    int Num;
};

// The place a score would take (0 best), or -1 when it does not enter. An equal
// score goes below the ones already there.
int PuestoRecord(const TablaRecords &t, int32_t puntos);
// Inserts the game at its place, the last one dropping out; its place or -1.
int InsertaRecord(TablaRecords &t, const Record &r);

// Reads the table from text: a damaged line is dropped with one "Aviso:" line on
// standard error naming the file and line, the rest is kept (best ten, ordered).
void LeeRecordsDe(TablaRecords &t, const std::string &texto, const char *fichero);
std::string EscribeRecords(const TablaRecords &t);
// The table from the player's folder (empty when there is none), and back.
void CargaRecords(TablaRecords &t);
bool GuardaRecords(const TablaRecords &t);

// A stage name as the file keeps it: at most 15 letters, digits, '_' or '-'.
void NombreFase(char fase[16], const char *nombre);

// The last stage a game reached, kept by the stage sequence.
extern char FASE_ALCANZADA[100];

// After a game's closing screens: every score that enters the table, best first,
// is named by its player and saved. Demos and invulnerable runs enter nothing.
void RecordsFinPartida();

// ---- Name entry -----------------------------------------------------------
// Three letters chosen from LETRAS_NOMBRE: up and down step the letter, right or
// fire take it and go on, left or the second button go back; a letter typed on
// the keyboard takes that letter, Enter ends, Backspace goes back.
constexpr const char LETRAS_NOMBRE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-";
struct EntradaNombre {
    char Nombre[4];
    int8_t Pos;     // the letter being chosen, 0-2
    uint8_t Antes;  // the input bits of the frame before
    uint8_t Repite; // frames an up or down has been held
    bool Hecho;
};
void IniciaEntradaNombre(EntradaNombre &e);
// One frame: input bits (01h up, 02h down, 04h left, 08h right, 10h fire, 20h
// second button) and a key typed in it: 'A'-'Z', '\n' Enter, '\b' Backspace, 0.
void PasoEntradaNombre(EntradaNombre &e, uint8_t bits, char tecla);

// ---- Screens (menus' mode) --------------------------------------------------
// The table for `ms` milliseconds of the attract clock, or until the player
// presses anything; the lines `resaltado` (up to two, -1 none) stand out.
void PantallaRecords(const TablaRecords &t, const int resaltado[2], uint32_t ms);
// Player `jugador` (1 or 2) names a score with the device it plays with.
void PideNombreRecord(int jugador, int32_t puntos, char nombre[4]);
