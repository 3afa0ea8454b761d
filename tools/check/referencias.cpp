// Every name a script, the stage table, a map or a tree file mentions exists,
// and so does every file the programs open by name.
#include <cstdio>
#include <fstream>

#include "check/check.h"
#include "game/requeridos.h"

namespace gencheck {

namespace {

// Walks one tree node of a tree file; returns the offset after it.
size_t tree_node(const std::string &file, const std::vector<uint8_t> &b, size_t o,
                 const std::set<std::string> &kinds, int depth) {
    // A node takes 158 bytes before its children. When a node would run past the buffer, or
    // nesting goes deeper than 16, the error is reported and the buffer size is returned. That
    // stops the child loop here and the caller's loop, and it also makes the trailing-mark check
    // in check_references fail.
    if (o + 158 > b.size() || depth > 16) {
        error(file, "truncated mothership tree");
        return b.size();
    }
    // The part's kind is the name read at offset 96 of the node, and it must be a record name of
    // nodrizas.scr.
    std::string kind = rdname(b, o + 96);
    if (!kinds.count(kind)) error(file, "mothership part kind " + kind + " not in nodrizas.scr");
    // The child count sits at offset 156. Children follow their parent directly and are walked
    // depth-first, so the returned offset lies just past the whole subtree: a node at 0 with two
    // leaf children returns 3 * 158 = 474.
    int n = rd16(b, o + 156);
    o += 158;
    for (int i = 0; i < n && o < b.size(); i++) o = tree_node(file, b, o, kinds, depth + 1);
    return o;
}

} // namespace

void check_references(const Scripts &s) {
    // The binding goes by position, so these eight names must follow the declaration order of
    // Scripts' members.
    const auto &[cosas, items, disparos, especiales, enemigos, movs, nodrizas, fases] = s;
    auto ncosas = names(cosas), nitems = names(items), ndisp = names(disparos),
         nesp = names(especiales), nenem = names(enemigos), nmov = names(movs),
         nnod = names(nodrizas);
    // Every kind the game may ask for, also those a stage needs only sometimes.
    for (const TipoRequerido &t : TiposRequeridos()) {
        // Each required kind is looked up in the name set of its own script. Any script other than
        // Cosas, Disparos or DSpecial is checked against the movement names.
        const std::set<std::string> *set = t.script == ScriptTipos::Cosas      ? &ncosas
                                           : t.script == ScriptTipos::Disparos ? &ndisp
                                           : t.script == ScriptTipos::DSpecial ? &nesp
                                                                               : &nmov;
        if (!set->count(t.nombre))
            error(FicheroScript(t.script), std::string("needs a record ") + t.nombre);
    }

    // These are the only values a NameMovimiento key may hold.
    const std::set<std::string> steps = {"LeftToRight", "RightToLeft", "UpToDown", "DownToUp",
                                         "Wait",        "Parado",      "Loop",     "Camicace"};
    // Each key of each record is checked according to its key name, and keys not named below are
    // ignored. Errors are located as "file [record]".
    auto scan = [&](const char *file, const std::vector<Record> &rs) {
        for (const Record &r : rs)
            for (auto &[k, v] : r.keys) {
                std::string where = std::string(file) + " [" + r.name + "]";
                if (k == "NameSpr" || k == "NameDMenu" || k == "Fondo" || k == "Mapa" ||
                    k == "Nodriza") {
                    // Picture, menu, ground, map and tree names must be archive members, while
                    // sounds and music are checked with plain against the game folder.
                    if (!member(v)) error(where, k + " " + v + " is not in the archive");
                } else if (k == "Sound" || k == "Musica") {
                    if (!plain(v)) error(where, k + " " + v + " is not in the game folder");
                } else if (k == "TipoExplosion") {
                    // NONE is accepted as an explosion only in DSpecial.scr. The lambda gets just
                    // a file name and the records, so it compares the record list's storage with
                    // especiales to tell which script it is scanning.
                    if (!ncosas.count(v) && !(v == "NONE" && rs.data() == especiales.data()))
                        error(where, "no thing kind " + v);
                } else if (k == "TipoItem") {
                    if (!nitems.count(v)) error(where, "no item kind " + v);
                } else if (k == "TipoDisparo") {
                    // NONE skips the lookup for shots and movements. Item kinds have no such
                    // exemption.
                    if (v != "NONE" && !ndisp.count(v)) error(where, "no shot kind " + v);
                } else if (k == "Movimiento") {
                    if (v != "NONE" && !nmov.count(v)) error(where, "no movement " + v);
                } else if (k == "NameMovimiento") {
                    if (!steps.count(v)) error(where, "no movement step " + v);
                } else if (k == "Codigo") {
                    // The code must be 1 to 9 decimal digits: "0123" passes, while "", "12a" and
                    // "1234567890" fail.
                    if (v.empty() || v.size() > 9 ||
                        v.find_first_not_of("0123456789") != std::string::npos)
                        error(where, "a stage code is 1 to 9 digits");
                }
            }
    };
    scan("cosas.scr", cosas);
    scan("items.scr", items);
    scan("Disparos.scr", disparos);
    scan("DSpecial.scr", especiales);
    scan("enemigos.scr", enemigos);
    scan("movement.scr", movs);
    scan("nodrizas.scr", nodrizas);
    scan("fases.scr", fases);
    // The stage table needs FASE1 through FASE9; names(fases) is rebuilt on each pass.
    for (int i = 1; i <= 9; i++)
        if (!names(fases).count("FASE" + std::to_string(i)))
            error("fases.scr", "needs FASE" + std::to_string(i));

    // Stage maps and mothership trees.
    for (const Record &r : fases)
        for (auto &[k, v] : r.keys) {
            // Every key of a stage record is loaded if its value names a member, but only Mapa and
            // Nodriza files are parsed. Values naming no member were already reported by the scan
            // above.
            auto it = g_members.find(upper(v));
            if (it == g_members.end()) continue;
            std::vector<uint8_t> b = slurp(it->second);
            if (k == "Mapa") {
                // A map begins with a 32-byte header whose name at offset 0 must be "mierda1" and
                // whose placement count is at offset 30.
                if (b.size() < 32 || rdname(b, 0) != "mierda1") {
                    error(v, "map section mierda1 missing");
                    continue;
                }
                int n = rd16(b, 30);
                // Placements are 64 bytes each after the header, so 10 placements need 32 + 640 =
                // 672 bytes.
                if (n < 0 || 32 + size_t(n) * 64 > b.size()) {
                    error(v, "map shorter than its placements");
                    continue;
                }
                for (int j = 0; j < n; j++) {
                    size_t o = 32 + size_t(j) * 64;
                    // Within a placement, the enemy kind is the name at offset 4 and the movement
                    // is the name at offset 34.
                    if (!nenem.count(rdname(b, o + 4)))
                        error(v, "enemy kind " + rdname(b, o + 4) + " not in enemigos.scr");
                    if (!nmov.count(rdname(b, o + 34)))
                        error(v, "movement " + rdname(b, o + 34) + " not in movement.scr");
                }
            } else if (k == "Nodriza") {
                size_t o = 0;
                int trees = 0;
                // A tree file is a run of root trees closed by the four bytes F, I, N, 0. The loop
                // stops at that mark or when fewer than four bytes remain.
                while (o + 4 <= b.size() &&
                       !(b[o] == 'F' && b[o + 1] == 'I' && b[o + 2] == 'N' && b[o + 3] == 0)) {
                    o = tree_node(v, b, o, nnod, 0);
                    trees++;
                }
                // The mark must be exactly the last four bytes and follow at least one tree. A
                // file holding only the mark, a file with bytes after it, or a truncated tree all
                // fail here.
                if (!trees || o + 4 != b.size()) error(v, "tree file must hold trees then FIN");
            }
        }

    // Fixed pictures and files the programs open by name.
    std::vector<std::string> fixed = {"pal.pal",
                                      ".\\player1\\navevida.pcx",
                                      ".\\MENUS\\start.pcx",
                                      ".\\MENUS\\gameove.pcx",
                                      ".\\MENUS\\congratu.pcx",
                                      ".\\MENUS\\vidanodr.pcx",
                                      ".\\menus\\MPRINCIP.pcx",
                                      ".\\menus\\fprin.pcx",
                                      ".\\menus\\MOption.pcx",
                                      ".\\menus\\fopt.pcx",
                                      ".\\menus\\fcurop.pcx",
                                      ".\\menus\\MCompra.pcx",
                                      ".\\menus\\mcarga.pcx",
                                      ".\\menus\\pe.pcx",
                                      ".\\menus\\ppant0.pcx",
                                      ".\\menus\\ppant1.pcx",
                                      ".\\menus\\ppant2.pcx",
                                      ".\\menus\\ppant3.pcx",
                                      ".\\menus\\ganas.pcx",
                                      ".\\menus\\gameove2.pcx"};
    // This adds thirty hero pictures, two players by fifteen. %02d pads the number, so p=2, i=7
    // gives .\PLAYER2\hero07.pcx.
    for (int p = 1; p <= 2; p++)
        for (int i = 1; i <= 15; i++) {
            char b[40];
            std::snprintf(b, sizeof b, ".\\PLAYER%d\\hero%02d.pcx", p, i);
            fixed.push_back(b);
        }
    for (auto &f : fixed)
        if (!member(f)) error(f, "the programs open it and it is not in the archive");
    // These files are checked in the game folder, not in the archive.
    for (const char *f :
         {"FUENTE.fnt", ".\\MUSIC\\menu.xm", ".\\music\\presenta.xm", ".\\WAV\\MENUS.WAV",
          ".\\WAV\\MISIL1.WAV", ".\\WAV\\Rayo.WAV", ".\\WAV\\LLUVIA.WAV", "install.scr",
          "install.pcx", "fire.pcx", "test.wav", "kivor.cfg"})
        if (!plain(f)) error(f, "missing from the game folder");
    // The list is read as whitespace-separated words up to the end mark. gen_data writes the same
    // five program and archive names first, then every plain file, install.scr itself, and the
    // mark.
    if (plain("install.scr")) {
        std::ifstream f(g_game + "/install.scr");
        std::string w;
        bool end = false;
        while (f >> w) {
            if (w == "*final_ficheros*") {
                end = true;
                break;
            }
            // The four program names and ZOLTAM.PAK are exempt from the folder check. Every other
            // word must be a file in the game folder.
            bool program = w == "ZOLTAM" || w == "install" || w == "setup" || w == "joypad";
            if (!program && w != "ZOLTAM.PAK" && !plain(w))
                error("install.scr", "lists " + w + " which is not in the game folder");
        }
        // Reaching the end of the file without *final_ficheros* is an error.
        if (!end) error("install.scr", "no *final_ficheros* end mark");
    }
}

} // namespace gencheck
