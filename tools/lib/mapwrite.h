// Stage map files: one section of enemy placements followed by the motherships'
// tail (the tree records of treewrite.h and "FIN" with a zero byte), and the
// readable text form they are compiled from:
//
//   # comment
//   seccion mierda1                     section name (default "mierda1")
//   enemigo NAVE1 ZIGZAG 120 -40        kind, pattern, x, map y (640x480 values)
//   nodrizas                            the rest is mothership tree text
//   nodo NODRIZA_MADRE 320 -300 { ... }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/treewrite.h"

struct ColocacionMapa {
    int16_t x = 0, y = 0;   // x and map y
    std::string tipo;       // enemy kind, a record name of "enemigos.scr"
    std::string movimiento; // pattern, a record name of "movement.scr"
};

struct SeccionMapa {
    std::string nombre = "mierda1";
    std::vector<ColocacionMapa> enemigos;
};

// Appends the section (name, count, 64-byte records). Names of 30 characters or
// more and more than 32767 placements are errors.
bool EscribeSeccionMapa(std::vector<uint8_t> &out, const SeccionMapa &seccion, std::string &error);
// The whole file: the section, then the trees and "FIN".
bool EscribeMapa(std::vector<uint8_t> &out, const SeccionMapa &seccion,
                 const std::vector<ArbolNodriza> &arboles, std::string &error);
// Parses the text form; on failure returns false with a message naming the line.
bool LeeTextoMapa(const std::string &texto, SeccionMapa &seccion,
                  std::vector<ArbolNodriza> &arboles, std::string &error);
