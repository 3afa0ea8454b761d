// Formatted output on the text console.
#pragma once

extern char vatoutstring[256];

// printf-style text written at the console position in the current colours and
// window; the position advances past it.
void cprintff(const char *format, ...) __attribute__((format(printf, 1, 2)));
