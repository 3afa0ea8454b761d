// The guarded allocator and the one fatal exit.
#pragma once

#include <cstdint>

extern int32_t MemUsed; // blocks from emalloc not yet given back

void *emalloc(int32_t size); // never returns null
void efree(void *block);
[[noreturn]] void GERROR(const char *message);

// When set, GERROR calls it first; a trap that throws lets fuzz targets and tests
// see fatal errors without the process ending. Null in the programs.
extern void (*gerror_trap)(const char *message);
