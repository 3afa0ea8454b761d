// Formatted output on the text console.
#include "runtime/console.h"

#include "platform/platform.h"

#include <cstdarg>
#include <cstdio>

char vatoutstring[256];

void cprintff(const char *format, ...) {
    va_list args;
    va_start(args, format);
    // bounded: a longer text is cut at the buffer's end
    std::vsnprintf(vatoutstring, sizeof vatoutstring, format, args);
    va_end(args);
    plat::con_puts(vatoutstring);
}
