// Runs a call that may end through GERROR and keeps what it wrote.
#pragma once

#include <string>
#include <vector>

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

// A script a type reader refuses, and what it says.
struct ScriptRechazado {
    std::string fichero; // the script's path, as given to the reader
    std::string mensaje; // the game's own text, or a part of the reader's message
    const char *lugar;   // the word printed with the place; null: a reader's own message
};

// Reads every script with `lee` (a call taking the path). The game's own texts
// reach GERROR alone, with the file, the record and the word on the line
// before; a reader's own message names the file and the record itself.
template <class F>
void CompruebaScriptsRechazados(const std::vector<ScriptRechazado> &casos, const char *registro,
                                F &&lee) {
    const std::string donde = std::string(", registro [") + registro + "]";
    for (const ScriptRechazado &c : casos) {
        Salida s = CapturaFatal([&] { lee(c.fichero); });
        ASSERT_TRUE(s.ocurrio) << c.mensaje;
        if (c.lugar) {
            EXPECT_EQ(s.mensaje, c.mensaje);
            EXPECT_EQ(s.antes, "Fichero " + c.fichero + donde + ": " + c.lugar + "\n");
        } else {
            EXPECT_NE(s.mensaje.find(c.mensaje), std::string::npos) << s.mensaje;
            EXPECT_NE(s.mensaje.find(c.fichero + donde), std::string::npos) << s.mensaje;
        }
    }
}
