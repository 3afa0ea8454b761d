/*
 * Builds the mothership data a stage needs on top of the files PreparaDatos wrote. PreparaNodrizas
 * works in the current folder, which PreparaDatos chdir'd into. It writes the given script, draws
 * a hull picture once per sprite name the script mentions, and replaces the energy icon. It then
 * encodes the trees with EscribeColaNodrizas into "fase.nod". CargaNodrizas then loads that file
 * and sets the rain switch, after CargaFase.
 */
#include "game/support/nodrizas_harness.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "game/globales.h"
#include "game/lluvia.h"
#include "game/nodrizas.h"
#include "game/support/stage_harness.h"
#include "graph/graph.h"
#include "lib/pcxwrite.h"

namespace harness {

namespace {

// An armoured hull: a rounded plate of colour c with a dark rim (c + 128), panel
// seams and rivets; a wreck is darker, torn and holed.
std::vector<uint8_t> Casco(int w, int h, int c, bool roto) {
    std::vector<uint8_t> px(size_t(w) * h, 0);
    double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = std::fabs(x + 0.5 - rx) / rx, dy = std::fabs(y + 0.5 - ry) / ry;
            // A superellipse: squarer than an ellipse, round at the corners.
            double d = std::pow(dx, 4) + std::pow(dy, 4);
            // Points outside the superellipse stay 0. Inside, d above 0.6 draws the rim: the
            // centre has d near 0 and gets c, a point with d 0.8 gets c + 128.
            if (d > 1.0) continue;
            uint8_t v = uint8_t(d > 0.6 ? c + 128 : c);
            // Seams run every 16 columns and 12 rows on the inner plate only. Rivets at offset 4
            // in each cell then take colour 4, even on a seam.
            if ((x % 16 == 0 || y % 12 == 0) && d < 0.6) v = uint8_t(c + 128);
            if (x % 16 == 4 && y % 12 == 4) v = 4;
            // A wreck ignores the plate shading above: everything is the dark tone, with a
            // repeating pattern of colour-4 spots and transparent holes.
            if (roto) {
                v = uint8_t(c + 128);
                if (((x * 7 + y * 13) % 23) < 5) v = 4;
                if (((x / 3 + y / 2) % 5) == 0) v = 0;
            }
            px[size_t(y) * w + x] = v;
        }
    return px;
}

void EscribePcx(const std::string &path, int w, int h, const std::vector<uint8_t> &px) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> pal(768, 32);
    if (!pcx::write(path, w, h, px.data(), pal.data())) abort();
}

} // namespace

void PreparaNodrizas(const std::string &script, const std::vector<ArbolNodriza> &arboles) {
    std::string dir = std::filesystem::current_path().string();
    std::ofstream(dir + "/nodrizas.scr", std::ios::binary) << script;
    std::set<std::string> hechos;
    // The optional "r" capture marks a wreck. The full match is used as the file name, so
    // "30x20_5r.pcx" and "30x20_5.pcx" become two pictures.
    std::regex re("([0-9]+)x([0-9]+)_([0-9]+)(r?)\\.pcx");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), re);
         it != std::sregex_iterator(); ++it) {
        // Each name is drawn once, however often the script repeats it.
        if (!hechos.insert((*it)[0]).second) continue;
        int w = std::stoi((*it)[1]), h = std::stoi((*it)[2]), c = std::stoi((*it)[3]);
        // Odd widths round up: 33 becomes 34, and the hull is drawn at that width.
        w += w & 1; // the reader takes widths as even
        EscribePcx(dir + "/" + std::string((*it)[0]), w, h, Casco(w, h, c, (*it)[4] == "r"));
    }
    // The energy bar icon: a small bright cell.
    std::vector<uint8_t> icono(16 * 12, 0);
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 15; ++x) icono[size_t(y) * 16 + x] = uint8_t(y < 3 || y > 8 ? 168 : 40);
    // Overwrites the placeholder icon that PreparaDatos writes under the same name.
    EscribePcx(dir + "/MENUS/vidanodr.pcx", 16, 12, icono);
    std::vector<uint8_t> fichero;
    std::string error;
    // On failure `error` holds the reason; the test aborts, since a stage without the tree file
    // can't run.
    if (!EscribeColaNodrizas(fichero, arboles, error)) abort();
    std::ofstream(dir + "/fase.nod", std::ios::binary)
        .write(reinterpret_cast<const char *>(fichero.data()), std::streamsize(fichero.size()));
}

void CargaNodrizas(uint8_t lluvia) {
    // Relative name, resolved in the folder PreparaDatos chdir'd into.
    LoadNodrizaMapa2("fase.nod");
    InitLluvia();
    // Assigned after InitLluvia, so the caller's value is the one in force whatever InitLluvia
    // sets.
    Lluvia.Activa = lluvia;
}

} // namespace harness
