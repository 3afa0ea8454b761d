/*
 * Shared helpers for gen_check's checks: counting data errors, the table of archive members,
 * case-insensitive lookup of plain game files, reading script records with the game's own script
 * reader, and loading pictures and sampling their luminance. read_data must run first, since it
 * fills g_game and g_members, which member, plain, records and picture all look up. Member names
 * are stored upper-case as keys, with the host file path as the value, so every lookup upper-cases
 * its name first.
 */
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/check.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "lib/gen_legible.h"
#include "runtime/filepak.h"

namespace fs = std::filesystem;

namespace gencheck {

namespace {
// Raised by error() and returned by errors(); nothing here resets it.
int g_errors = 0;
} // namespace

std::map<std::string, std::string> g_members;
std::string g_game;

void error(const std::string &file, const std::string &why) {
    std::fprintf(stderr, "data error: %s: %s\n", file.c_str(), why.c_str());
    g_errors++;
}

int errors() {
    return g_errors;
}

std::string upper(std::string s) {
    // The cast to unsigned char keeps bytes above 127 a valid argument to toupper.
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<uint8_t> slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

bool member(const std::string &name) {
    return g_members.count(upper(name)) > 0;
}

// A plain file of the game folder, found case-insensitively per component.
bool plain(const std::string &dos) {
    // A name such as '.\MENUS\x' becomes 'MENUS/x'; each component then takes the first folder
    // entry that matches it when case is ignored.
    std::string rel = dos;
    for (char &c : rel)
        if (c == '\\') c = '/';
    while (rel.rfind("./", 0) == 0) rel = rel.substr(2);
    fs::path cur = g_game;
    std::stringstream ss(rel);
    std::string part;
    while (std::getline(ss, part, '/')) {
        bool found = false;
        if (fs::is_directory(cur))
            for (auto &e : fs::directory_iterator(cur))
                if (upper(e.path().filename().string()) == upper(part)) {
                    cur = e.path();
                    found = true;
                    break;
                }
        if (!found) return false;
    }
    // A path that ends at a folder does not count as a plain file.
    return fs::is_regular_file(cur);
}

namespace {

// A script's records as the game's reader takes them: "[ NAME ]", then
// "Key: value" lines up to the next record.
std::vector<Record> records(const std::string &file) {
    std::vector<Record> out;
    auto it = g_members.find(upper(file));
    if (it == g_members.end()) {
        error(file, "missing from the archive");
        return out;
    }
    LectorScript l;
    l.fichero = file.c_str();
    l.registro[0] = 0;
    l.f = FOpen(it->second.data(), "rt");
    if (!l.f) {
        error(file, "cannot be read");
        return out;
    }
    while (BuscaRegistro(&l)) {
        Record r;
        char name[LONG_NOMBRE_TIPO];
        // A bad name is counted as an error, but the record is still kept.
        if (LeeNombreRegistroSi(&l, name) != NOMBRE_OK)
            error(file, std::string("bad record name near \"[") + name + "\"");
        r.name = name;
        char key[LONG_PALABRA], value[LONG_PALABRA];
        // Keys stay in file order; repeated keys are all kept, and key() returns the first.
        while (LeeLineaClave(&l, key, sizeof key, value, sizeof value))
            r.keys.push_back({key, value});
        out.push_back(r);
    }
    CierraScript(&l);
    if (out.empty()) error(file, "no records");
    return out;
}

void check_pcx(const std::string &name, const std::string &host) {
    std::vector<uint8_t> b = slurp(host);
    // The file must hold at least the 128-byte header and the 769-byte palette trailer. Bytes 8-11
    // hold the last column and the last row, so a stored 639 means a width of 640.
    if (b.size() < 128 + 769) return error(name, "picture too short");
    int w = (b[8] | b[9] << 8) + 1, h = (b[10] | b[11] << 8) + 1;
    if (w % 2) error(name, "odd picture width " + std::to_string(w));
    if (w < 2 || h < 2) error(name, "picture too small");
}

} // namespace

std::set<std::string> names(const std::vector<Record> &rs) {
    std::set<std::string> n;
    for (auto &r : rs) n.insert(r.name);
    return n;
}

Scripts read_data(const char *list, const char *game) {
    g_game = game;
    std::ifstream f(list);
    std::string line;
    while (std::getline(f, line)) {
        // The line is split at its last space, so host paths may hold spaces but member names may
        // not; lines without a space are skipped. A repeated name is reported, and the later host
        // replaces the earlier one.
        size_t sp = line.rfind(' ');
        if (sp == std::string::npos) continue;
        std::string host = line.substr(0, sp), name = line.substr(sp + 1);
        if (g_members.count(upper(name))) error(name, "archive member name used twice");
        g_members[upper(name)] = host;
        if (!fs::is_regular_file(host))
            error(name, "member file missing: " + host);
        else if (upper(name).size() > 4 && upper(name).substr(upper(name).size() - 4) == ".PCX")
            check_pcx(name, host);
    }
    // Braced initialisation runs left to right, so the scripts are read, and their errors printed,
    // in field order.
    return {records("cosas.scr"),    records("items.scr"),    records("Disparos.scr"),
            records("DSpecial.scr"), records("enemigos.scr"), records("movement.scr"),
            records("nodrizas.scr"), records("fases.scr")};
}

// A picture of the archive by member name; empty when it is not there.
Pic picture(const std::string &member_name) {
    Pic p;
    auto it = g_members.find(upper(member_name));
    // An unlisted member gives w = h = 0 and no pixels.
    if (it == g_members.end()) return p;
    Block *b = loadpcx(it->second.c_str(), p.pal);
    p.w = get_x(b);
    p.h = get_y(b);
    const uint8_t *q = block_pixels(b);
    p.px.assign(q, q + size_t(p.w) * p.h);
    freeblock(b);
    return p;
}

// Luminances of the pixels of a rectangle of a picture, every `step` pixels.
std::vector<double> lums(const Pic &p, const uint8_t *pal, int x0, int y0, int x1, int y1,
                         int step) {
    std::vector<double> lut(256), v;
    // Each palette index's luminance is worked out once. The rectangle is clipped to the picture
    // with x1 and y1 exclusive, so step 3 over 640x480 samples 214 x 160 pixels.
    for (int i = 0; i < 256; i++) lut[size_t(i)] = chk::luminance(pal, i);
    for (int y = std::max(0, y0); y < std::min(p.h, y1); y += step)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); x += step)
            v.push_back(lut[p.px[size_t(y) * p.w + x]]);
    return v;
}

double mean(const std::vector<double> &v) {
    double s = 0;
    for (double d : v) s += d;
    // An empty sample averages 0.
    return v.empty() ? 0.0 : s / double(v.size());
}

std::string key(const Record &r, const char *k) {
    for (auto &[rk, v] : r.keys)
        if (rk == k) return v;
    return "";
}

} // namespace gencheck
