/*
 * Turns mothership trees into the binary records the game reads, and parses the brace-nested text
 * form into those trees. EscribeColaNodrizas writes each top tree through EscribeArbolNodriza,
 * which walks it in pre-order with EscribeNodo: one fixed-size record per node, followed by its
 * children. The FIN marker comes after the last tree. LeeTextoNodrizas builds the trees line by
 * line, keeping a stack of the nodes whose braces are open. Both sides hold the same limits: 16
 * levels, and names under 30 characters.
 */
#include "lib/treewrite.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr int MAX_PROFUNDIDAD = 16; // the game refuses deeper trees

// Little-endian store; negative values go out as their two's-complement bits.
void Pon16(uint8_t *p, int16_t v) {
    p[0] = uint8_t(uint16_t(v) & 0xFF);
    p[1] = uint8_t(uint16_t(v) >> 8);
}

// Depth starts at 1 for a top node, so a tree may have 16 levels. On failure, out keeps every
// record already appended.
bool EscribeNodo(std::vector<uint8_t> &out, const ArbolNodriza &n, bool raiz, int profundidad,
                 std::string &error) {
    if (profundidad > MAX_PROFUNDIDAD) {
        error = "arbol de mas de " + std::to_string(MAX_PROFUNDIDAD) + " niveles";
        return false;
    }
    // Names sit in 30-byte fields of the zeroed record, so at most 29 characters always leaves a
    // terminating zero.
    if (n.tipo.empty() || n.tipo.size() >= 30) {
        error = "nombre de pieza vacio o de 30 caracteres o mas: " + n.tipo;
        return false;
    }
    if (n.movimiento.size() >= 30) {
        error = "nombre de movimiento de 30 caracteres o mas: " + n.movimiento;
        return false;
    }
    if (n.hijos.size() > 32767) {
        error = "demasiados hijos en " + n.tipo;
        return false;
    }
    // Zero-filled record: the kind name goes at TAM_BLOQUE_NODO, the movement name 30 bytes after
    // it, and the child count in bytes 156..157 of 158. That count tells a reader how many child
    // records follow in pre-order.
    uint8_t r[TAM_NODO_ARBOL] = {};
    // A top node holds its place in x and y; a sub-part its offsets.
    if (raiz) {
        Pon16(r + 66, n.x);
        Pon16(r + 68, n.y);
    } else {
        Pon16(r + 70, n.x);
        Pon16(r + 72, n.y);
    }
    memcpy(r + TAM_BLOQUE_NODO, n.tipo.data(), n.tipo.size());
    memcpy(r + TAM_BLOQUE_NODO + 30, n.movimiento.data(), n.movimiento.size());
    Pon16(r + 156, int16_t(n.hijos.size()));
    out.insert(out.end(), r, r + TAM_NODO_ARBOL);
    for (const ArbolNodriza &h : n.hijos)
        if (!EscribeNodo(out, h, false, profundidad + 1, error)) return false;
    return true;
}

// Accepts only a whole decimal token within int16_t: "40x" stops at 'x' and fails, and "40000" is
// out of range.
bool Entero16(const std::string &s, int16_t &v) {
    char *fin = nullptr;
    long l = strtol(s.c_str(), &fin, 10);
    if (s.empty() || *fin || l < -32768 || l > 32767) return false;
    v = int16_t(l);
    return true;
}

} // namespace

bool EscribeArbolNodriza(std::vector<uint8_t> &out, const ArbolNodriza &arbol, bool raiz,
                         std::string &error) {
    return EscribeNodo(out, arbol, raiz, 1, error);
}

bool EscribeColaNodrizas(std::vector<uint8_t> &out, const std::vector<ArbolNodriza> &arboles,
                         std::string &error) {
    for (const ArbolNodriza &a : arboles)
        if (!EscribeArbolNodriza(out, a, true, error)) return false;
    // Marker after the last tree: the three letters and a zero byte.
    static const uint8_t fin[4] = {'F', 'I', 'N', 0};
    out.insert(out.end(), fin, fin + 4);
    return true;
}

// Appends to arboles rather than replacing it. On failure, the nodes read before the bad line stay
// there.
bool LeeTextoNodrizas(const std::string &texto, std::vector<ArbolNodriza> &arboles,
                      std::string &error) {
    std::istringstream in(texto);
    std::string linea;
    int num = 0;
    // Path from the tree being written to the node whose braces are open.
    std::vector<ArbolNodriza *> abiertos;
    auto falla = [&](const std::string &que) {
        error = "linea " + std::to_string(num) + ": " + que;
        return false;
    };
    while (std::getline(in, linea)) {
        ++num;
        std::istringstream ls(linea);
        std::vector<std::string> p;
        // Tokens are split on whitespace, and a token starting with '#' ends the line, so a '#'
        // glued after a word is not a comment.
        for (std::string w; ls >> w;) {
            if (w[0] == '#') break;
            p.push_back(w);
        }
        if (p.empty()) continue;
        if (p.size() == 1 && p[0] == "}") {
            if (abiertos.empty()) return falla("'}' sin '{'");
            abiertos.pop_back();
            continue;
        }
        if (p[0] != "nodo") return falla("palabra desconocida: " + p[0]);
        // The brace opens a node only as a separate last token; "2{" is taken as the y value and
        // fails as a coordinate.
        bool abre = p.back() == "{";
        if (abre) p.pop_back();
        if (p.size() < 4 || p.size() > 5)
            return falla("se esperaba: nodo TIPO x y [MOVIMIENTO] [{]");
        ArbolNodriza n;
        n.tipo = p[1];
        if (!Entero16(p[2], n.x) || !Entero16(p[3], n.y))
            return falla("coordenada no valida: " + p[2] + " " + p[3]);
        if (p.size() == 5) n.movimiento = p[4];
        if (n.tipo.size() >= 30 || n.movimiento.size() >= 30)
            return falla("nombre de 30 caracteres o mas");
        // With 16 nodes open, a new node would be level 17, which EscribeNodo would refuse.
        if (abiertos.size() >= MAX_PROFUNDIDAD) return falla("arbol demasiado profundo");
        // A new node goes to the innermost open node's children, or to the top list. Only that
        // innermost vector grows while its owner is open, so the pointers held for outer nodes
        // never move.
        std::vector<ArbolNodriza> &destino = abiertos.empty() ? arboles : abiertos.back()->hijos;
        destino.push_back(n);
        if (abre) abiertos.push_back(&destino.back());
    }
    if (!abiertos.empty()) {
        error = "falta '}' al final";
        return false;
    }
    return true;
}
