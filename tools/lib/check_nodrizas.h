// Checks of the motherships of the data set: every stage's mothership is
// built of parts of its own (no part picture shared with another stage's), and
// its shadow, cast as the game casts it, darkens the stage's ground the way
// the shade table promises.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace chk {

// Little-endian 16 bits and a 30-byte name field of a map or tree file.
int16_t rd16(const std::vector<uint8_t> &b, size_t o);
std::string rdname(const std::vector<uint8_t> &b, size_t o);

// A picture's pixels (palette indices, 0 transparent).
struct Cuadro {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// One part of a stage's mothership tree as the tree file places it: its kind,
// its top-left corner relative to the main body's at 640x480, and the pictures
// its kind names (the first one is its normal picture).
struct ParteNodriza {
    std::string kind;
    int x = 0, y = 0;
    std::vector<std::string> pictures;
};

// The parts of a tree file (main body first), or an empty list with `error` set.
std::vector<ParteNodriza> partes_arbol(const std::vector<uint8_t> &file, std::string &error);

// A message for every part picture that two stages' motherships share, by name
// or by identical pixels: "FASE4 part TORRETA_F4: picture ... is FASE1's ...".
struct NodrizaDeFase {
    std::string stage;
    std::vector<ParteNodriza> parts;
};
std::vector<std::string>
partes_compartidas(const std::vector<NodrizaDeFase> &stages,
                   const std::function<Cuadro(const std::string &)> &picture);

// How far the shade table's picks under a mothership's shadow lie from the
// exact shadow (the ground 7 DAC units darker), in DAC units: the mean and the
// 95th percentile over the ground the shadow crosses. Each part casts its
// half-size shadow at (x + w, y + h) as the game draws it; where shadows
// overlap the table is applied once per shadow.
struct ErrorSombra {
    double media = 0, p95 = 0;
};
ErrorSombra sombra_nodriza(const std::vector<ParteNodriza> &parts,
                           const std::function<Cuadro(const std::string &)> &picture,
                           const Cuadro &ground, const uint8_t *pal, const uint8_t *shade);

// The whole check over the data set, from the records of "fases.scr" and
// "nodrizas.scr" (name and keys in file order). Prints each stage's figures;
// reports every fault through `error` (file, why).
struct Registro {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};
template <class R> std::vector<Registro> registros(const std::vector<R> &rs) {
    std::vector<Registro> v;
    for (const R &r : rs) v.push_back({r.name, r.keys});
    return v;
}
struct Archivo {
    std::function<std::vector<uint8_t>(const std::string &)> bytes; // member; empty: none
    // A picture member and its palette (768 bytes, 0..63).
    std::function<Cuadro(const std::string &, std::vector<uint8_t> &pal)> picture;
    std::function<void(const std::string &, const std::string &)> error;
};
void check_nodrizas(const std::vector<Registro> &fases, const std::vector<Registro> &nodrizas,
                    const Archivo &a, double max_media, double max_p95);

} // namespace chk
