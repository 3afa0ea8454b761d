// Turns GERROR into an exception so tests and fuzz targets can observe it.
#pragma once

#include <stdexcept>
#include <string>

#include "runtime/memoria.h"

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void throw_fatal(const char *message) {
    throw FatalError(message);
}

// Installs the trap for the lifetime of the object.
struct TrapFatal {
    TrapFatal() { gerror_trap = throw_fatal; }
    ~TrapFatal() { gerror_trap = nullptr; }
};
