// Runs a call that may end through GERROR and keeps what it wrote.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/fatal.h"

// What a fatal error writes: the lines printed before GERROR and GERROR's own
// message. `ocurrio` is false when the call returned normally.
struct Salida {
    bool ocurrio = false;
    std::string antes;
    std::string mensaje;
};

template <class F> Salida CapturaFatal(F &&f) {
    Salida s;
    testing::internal::CaptureStdout();
    auto previa = gerror_trap;
    gerror_trap = throw_fatal;
    try {
        f();
    } catch (const FatalError &e) {
        s.ocurrio = true;
        s.mensaje = e.what();
    }
    gerror_trap = previa;
    s.antes = testing::internal::GetCapturedStdout();
    return s;
}
