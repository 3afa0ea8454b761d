// The packed archive and the redirected file access. Every data loader opens,
// reads, seeks and closes through FOpen/FRead/FWrite/FSeek/FClose, which point at
// the standard library (plain mode) or at the archive routines (archive mode).
#pragma once

#include <cstdint>
#include <cstdio>

// One directory entry of the archive, 112 bytes on disk (little-endian).
struct EntradaPak {
    uint32_t nada;     // not interpreted
    char nombre[100];  // member name, zero-terminated; held in capitals in memory
    uint32_t offset;   // first byte of the member from the start of the archive
    uint32_t longitud; // member length in bytes
};
static_assert(sizeof(EntradaPak) == 112, "directory entries are 112 bytes");

constexpr int MAX_ENTRADAS_PAK = 1000;

extern EntradaPak ListaPak[MAX_ENTRADAS_PAK]; // the directory of the active archive
extern char NAMEFILEPAK[100];                 // file name of the active archive
extern uint8_t FILE_PAK_ACTIVADO;             // 1 archive mode, 0 plain mode
extern int32_t FILE_PAK_LEE;                  // entry found by the last open, -1 none

// The redirected file access (standard signatures).
extern FILE *(*FOpen)(const char *name, const char *mode);
extern size_t (*FRead)(void *buffer, size_t size, size_t count, FILE *stream);
extern size_t (*FWrite)(const void *buffer, size_t size, size_t count, FILE *stream);
extern int (*FSeek)(FILE *stream, long offset, int origin);
extern int (*FClose)(FILE *stream);

// Null: plain mode, result 1. A name: loads its directory and switches to archive
// mode (1), or leaves everything as it was when the archive cannot be opened (0).
// A damaged archive (directory outside the file, unterminated name, member past
// the end) is fatal through GERROR, naming the archive and the entry.
int ActivaFilePak(const char *name);
int LoadListaPak(const char *name);      // 1 loaded, 0 cannot be opened
int32_t FIND_FILE_PAK(const char *name); // name in capitals; first match or -1

// Archive-mode routines behind the pointers. A member opens as a real read-only
// FILE bounded to the member: reads stop at its end, seeks are relative to it,
// and getc/fgets/fscanf work on it. Several members may be open at once.
//
// fopenPak converts the caller's name to capitals in place, so a message quoting
// the name afterwards shows it in capitals. Callers pass writable buffers; a name
// in read-only memory (a string literal) is detected and left untouched.
FILE *fopenPak(const char *name, const char *mode);
size_t freadPak(void *buffer, size_t size, size_t count, FILE *stream);
size_t fwritePak(const void *buffer, size_t size, size_t count, FILE *stream);
int fseekPak(FILE *stream, long offset, int origin); // origins 0-2; others: no seek, 0
int fclosePak(FILE *stream);
