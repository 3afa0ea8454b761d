// Mothership tree files: the binary records the game reads back, and a small
// readable text form they are compiled from. Stage map files carry the same
// tail after their map section.
//
// Text form, one node per line, children nested in braces:
//   # comment
//   nodo NODRIZA_MADRE 320 -300 {      top node: kind, x, map y
//       nodo TORRETA 10 40             sub-part: kind, offset x, offset y
//       nodo ALA -60 20 MOV_ALA {      optional movement name (kept for reference)
//           nodo CANON 5 30
//       }
//   }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArbolNodriza {
    std::string tipo;       // part kind, a record name of "nodrizas.scr"
    std::string movimiento; // pattern name stored in the record (the game ignores it)
    int16_t x = 0, y = 0;   // top node: position; sub-part: offset from its parent
    std::vector<ArbolNodriza> hijos;
};

constexpr int TAM_NODO_ARBOL = 158; // bytes of one node record
constexpr int TAM_BLOQUE_NODO = 96; // node block inside it

// Appends one tree (pre-order) to out. Names longer than 29 characters are an error
// reported through the return value.
bool EscribeArbolNodriza(std::vector<uint8_t> &out, const ArbolNodriza &arbol, bool raiz,
                         std::string &error);
// Appends every tree then the "FIN" marker: the tail of a map file, or a whole tree file.
bool EscribeColaNodrizas(std::vector<uint8_t> &out, const std::vector<ArbolNodriza> &arboles,
                         std::string &error);
// Parses the text form; on failure returns false with a message naming the line.
bool LeeTextoNodrizas(const std::string &texto, std::vector<ArbolNodriza> &arboles,
                      std::string &error);
