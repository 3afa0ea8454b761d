/*
 * Compiles stage maps: LeeTextoMapa parses the text form into a SeccionMapa plus mothership trees,
 * and EscribeMapa emits the binary section followed by the motherships' tail. Integers are written
 * little-endian in 16 bits and names in fixed 30-byte fields, so each placement record is
 * 2+2+30+30 = 64 bytes after a 32-byte section header.
 */
#include "lib/mapwrite.h"

#include <cstring>
#include <sstream>

namespace {

// Writes the low byte first. The cast to uint16_t keeps the shift off a negative value, so -40 is
// written as D8 FF.
void pon16(std::vector<uint8_t> &out, int16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
}

bool pon_nombre(std::vector<uint8_t> &out, const std::string &s, std::string &error) {
    // Rejecting names of 30 characters or more and names with embedded zeros leaves at least one
    // zero byte in the field, so a reader can take the name up to its first zero.
    if (s.size() >= 30 || s.find('\0') != std::string::npos) {
        error = "nombre de 30 caracteres o mas: " + s;
        return false;
    }
    uint8_t campo[30] = {};
    memcpy(campo, s.data(), s.size());
    out.insert(out.end(), campo, campo + 30);
    return true;
}

bool entero16(const std::string &s, int16_t &v) {
    try {
        size_t fin = 0;
        long n = std::stol(s, &fin, 10);
        if (fin != s.size() || n < INT16_MIN || n > INT16_MAX) return false;
        v = static_cast<int16_t>(n);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool EscribeSeccionMapa(std::vector<uint8_t> &out, const SeccionMapa &seccion, std::string &error) {
    if (seccion.enemigos.size() > 32767) {
        error = "demasiados enemigos en la seccion " + seccion.nombre;
        return false;
    }
    // The section is built in a scratch buffer and appended only once every name fits, so a
    // failure leaves out as it was.
    std::vector<uint8_t> tmp;
    if (!pon_nombre(tmp, seccion.nombre, error)) return false;
    // The 32767 cap above keeps this count non-negative as an int16.
    pon16(tmp, static_cast<int16_t>(seccion.enemigos.size()));
    for (const ColocacionMapa &c : seccion.enemigos) {
        pon16(tmp, c.x);
        pon16(tmp, c.y);
        if (!pon_nombre(tmp, c.tipo, error) || !pon_nombre(tmp, c.movimiento, error)) return false;
    }
    out.insert(out.end(), tmp.begin(), tmp.end());
    return true;
}

bool EscribeMapa(std::vector<uint8_t> &out, const SeccionMapa &seccion,
                 const std::vector<ArbolNodriza> &arboles, std::string &error) {
    // The tail is written only if the section succeeds. When the tail fails, out already holds the
    // section.
    return EscribeSeccionMapa(out, seccion, error) && EscribeColaNodrizas(out, arboles, error);
}

bool LeeTextoMapa(const std::string &texto, SeccionMapa &seccion,
                  std::vector<ArbolNodriza> &arboles, std::string &error) {
    std::istringstream in(texto);
    std::string linea;
    int num = 0;
    size_t pos = 0;
    while (std::getline(in, linea)) {
        ++num;
        // Tracks the offset where the next line starts, counting one byte for the newline. The
        // nodrizas keyword uses it to hand over the rest of the text.
        pos += linea.size() + 1;
        std::istringstream ls(linea);
        std::string palabra;
        // Skips blank lines and lines whose first word starts with #.
        if (!(ls >> palabra) || palabra[0] == '#') continue;
        auto falla = [&](const std::string &que) {
            error = "linea " + std::to_string(num) + ": " + que;
            return false;
        };
        if (palabra == "seccion") {
            if (!(ls >> seccion.nombre)) return falla("falta el nombre de la seccion");
        } else if (palabra == "enemigo") {
            ColocacionMapa c;
            std::string sx, sy;
            if (!(ls >> c.tipo >> c.movimiento >> sx >> sy))
                return falla("se esperaba: enemigo TIPO MOVIMIENTO x y");
            if (!entero16(sx, c.x) || !entero16(sy, c.y))
                return falla("coordenada no valida: " + sx + " " + sy);
            if (c.tipo.size() >= 30 || c.movimiento.size() >= 30)
                return falla("nombre de 30 caracteres o mas");
            seccion.enemigos.push_back(c);
        } else if (palabra == "nodrizas") {
            // When nodrizas is the last line and has no newline, pos runs past the end of the text
            // and the rest is empty.
            std::string resto = pos < texto.size() ? texto.substr(pos) : std::string();
            std::string e;
            if (!LeeTextoNodrizas(resto, arboles, e)) {
                error = "nodrizas tras la linea " + std::to_string(num) + ": " + e;
                return false;
            }
            break;
        } else {
            return falla("palabra desconocida: " + palabra);
        }
        std::string sobra;
        // A line may end in a comment, but any other extra word is an error.
        if (ls >> sobra && sobra[0] != '#') return falla("texto de mas: " + sobra);
    }
    // The seccion keyword does not check the name's length, so the check happens once here.
    // Placements are appended to whatever seccion already held.
    if (seccion.nombre.size() >= 30) {
        error = "nombre de seccion de 30 caracteres o mas";
        return false;
    }
    return true;
}
