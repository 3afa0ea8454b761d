// gen_check <archive list> <game folder>: checks the data set before it ships.
// Every name a script, stage table, map or tree file mentions must exist,
// every picture must have an even width, every member name must be unique.
// A failure names the file and ends with status 1, which fails the build.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int g_errors = 0;

void error(const std::string &file, const std::string &why) {
    std::fprintf(stderr, "data error: %s: %s\n", file.c_str(), why.c_str());
    g_errors++;
}

std::string upper(std::string s) {
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<uint8_t> slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::map<std::string, std::string> g_members; // upper-case name -> host path
std::string g_game;

bool member(const std::string &name) {
    return g_members.count(upper(name)) > 0;
}

// A plain file of the game folder, found case-insensitively per component.
bool plain(const std::string &dos) {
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
    return fs::is_regular_file(cur);
}

struct Record {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

// Splits a script into records: "[ NAME ]" then "Key: value" lines.
std::vector<Record> records(const std::string &file) {
    std::vector<Record> out;
    auto it = g_members.find(upper(file));
    if (it == g_members.end()) {
        error(file, "missing from the archive");
        return out;
    }
    std::vector<uint8_t> b = slurp(it->second);
    std::string s(b.begin(), b.end());
    size_t p = 0;
    while ((p = s.find('[', p)) != std::string::npos) {
        size_t q = s.find(']', p);
        if (q == std::string::npos) break;
        std::istringstream nm(s.substr(p + 1, q - p - 1));
        Record r;
        nm >> r.name;
        std::string extra;
        if (nm >> extra || r.name.empty() || r.name.size() > 29)
            error(file, "bad record name near \"" + s.substr(p, q - p + 1) + "\"");
        size_t next = s.find('[', q);
        std::istringstream body(
            s.substr(q + 1, next == std::string::npos ? std::string::npos : next - q - 1));
        std::string line;
        while (std::getline(body, line)) {
            size_t c = line.find(':');
            if (c == std::string::npos) continue;
            std::istringstream k(line.substr(0, c)), v(line.substr(c + 1));
            std::string key, val;
            k >> key;
            v >> val;
            if (!key.empty()) r.keys.push_back({key, val});
        }
        out.push_back(r);
        p = q;
    }
    if (out.empty()) error(file, "no records");
    return out;
}

std::set<std::string> names(const std::vector<Record> &rs) {
    std::set<std::string> n;
    for (auto &r : rs) n.insert(r.name);
    return n;
}

void check_pcx(const std::string &name, const std::string &host) {
    std::vector<uint8_t> b = slurp(host);
    if (b.size() < 128 + 769) return error(name, "picture too short");
    int w = (b[8] | b[9] << 8) + 1, h = (b[10] | b[11] << 8) + 1;
    if (w % 2) error(name, "odd picture width " + std::to_string(w));
    if (w < 2 || h < 2) error(name, "picture too small");
}

int16_t rd16(const std::vector<uint8_t> &b, size_t o) {
    return int16_t(b[o] | b[o + 1] << 8);
}

std::string rdname(const std::vector<uint8_t> &b, size_t o) {
    std::string s;
    for (size_t i = 0; i < 30 && b[o + i]; i++) s += char(b[o + i]);
    return s;
}

// Walks one tree node of a tree file; returns the offset after it.
size_t tree_node(const std::string &file, const std::vector<uint8_t> &b, size_t o,
                 const std::set<std::string> &kinds, int depth) {
    if (o + 158 > b.size() || depth > 16) {
        error(file, "truncated mothership tree");
        return b.size();
    }
    std::string kind = rdname(b, o + 96);
    if (!kinds.count(kind)) error(file, "mothership part kind " + kind + " not in nodrizas.scr");
    int n = rd16(b, o + 156);
    o += 158;
    for (int i = 0; i < n && o < b.size(); i++) o = tree_node(file, b, o, kinds, depth + 1);
    return o;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_check <archive list> <game dir>\n");
        return 2;
    }
    g_game = argv[2];
    {
        std::ifstream f(argv[1]);
        std::string line;
        while (std::getline(f, line)) {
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
    }
    auto cosas = records("cosas.scr"), items = records("items.scr"),
         disparos = records("Disparos.scr"), especiales = records("DSpecial.scr"),
         enemigos = records("enemigos.scr"), movs = records("movement.scr"),
         nodrizas = records("nodrizas.scr"), fases = records("fases.scr");
    auto ncosas = names(cosas), nitems = names(items), ndisp = names(disparos),
         nesp = names(especiales), nenem = names(enemigos), nmov = names(movs),
         nnod = names(nodrizas);
    struct Need {
        const std::set<std::string> *set;
        const char *file;
        std::vector<const char *> names;
    };
    for (const Need &n :
         std::vector<Need>{{&ncosas,
                            "cosas.scr",
                            {"EXPLOSION_PEQUE", "EXPLOSION_MEDIANA", "EXPLOSION_GRANDE", "HUMO",
                             "NUBE1", "NUBE2", "NUBE3"}},
                           {&ndisp, "Disparos.scr", {"METRALLETA_UP"}},
                           {&nesp,
                            "DSpecial.scr",
                            {"MISIL_UP", "MISIL_LATERAL_UP", "BOLA_TELEDIRIGIDA", "BARRIDO_LATERAL",
                             "BOMBA_ATOMICA", "LASER_ID4"}},
                           {&nmov, "movement.scr", {"CAMICACE"}}})
        for (const char *nm : n.names)
            if (!n.set->count(nm)) error(n.file, std::string("needs a record ") + nm);

    const std::set<std::string> steps = {"LeftToRight", "RightToLeft", "UpToDown", "DownToUp",
                                         "Wait",        "Parado",      "Loop",     "Camicace"};
    auto scan = [&](const char *file, const std::vector<Record> &rs) {
        for (const Record &r : rs)
            for (auto &[k, v] : r.keys) {
                std::string where = std::string(file) + " [" + r.name + "]";
                if (k == "NameSpr" || k == "NameDMenu" || k == "Fondo" || k == "Mapa" ||
                    k == "Nodriza") {
                    if (!member(v)) error(where, k + " " + v + " is not in the archive");
                } else if (k == "Sound" || k == "Musica") {
                    if (!plain(v)) error(where, k + " " + v + " is not in the game folder");
                } else if (k == "TipoExplosion") {
                    if (!ncosas.count(v) && !(v == "NONE" && rs.data() == especiales.data()))
                        error(where, "no thing kind " + v);
                } else if (k == "TipoItem") {
                    if (!nitems.count(v)) error(where, "no item kind " + v);
                } else if (k == "TipoDisparo") {
                    if (v != "NONE" && !ndisp.count(v)) error(where, "no shot kind " + v);
                } else if (k == "Movimiento") {
                    if (v != "NONE" && !nmov.count(v)) error(where, "no movement " + v);
                } else if (k == "NameMovimiento") {
                    if (!steps.count(v)) error(where, "no movement step " + v);
                } else if (k == "Codigo") {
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
    for (int i = 1; i <= 9; i++)
        if (!names(fases).count("FASE" + std::to_string(i)))
            error("fases.scr", "needs FASE" + std::to_string(i));

    // Stage maps and mothership trees.
    for (const Record &r : fases)
        for (auto &[k, v] : r.keys) {
            auto it = g_members.find(upper(v));
            if (it == g_members.end()) continue;
            std::vector<uint8_t> b = slurp(it->second);
            if (k == "Mapa") {
                if (b.size() < 32 || rdname(b, 0) != "mierda1") {
                    error(v, "map section mierda1 missing");
                    continue;
                }
                int n = rd16(b, 30);
                if (n < 0 || 32 + size_t(n) * 64 > b.size()) {
                    error(v, "map shorter than its placements");
                    continue;
                }
                for (int j = 0; j < n; j++) {
                    size_t o = 32 + size_t(j) * 64;
                    if (!nenem.count(rdname(b, o + 4)))
                        error(v, "enemy kind " + rdname(b, o + 4) + " not in enemigos.scr");
                    if (!nmov.count(rdname(b, o + 34)))
                        error(v, "movement " + rdname(b, o + 34) + " not in movement.scr");
                }
            } else if (k == "Nodriza") {
                size_t o = 0;
                int trees = 0;
                while (o + 4 <= b.size() &&
                       !(b[o] == 'F' && b[o + 1] == 'I' && b[o + 2] == 'N' && b[o + 3] == 0)) {
                    o = tree_node(v, b, o, nnod, 0);
                    trees++;
                }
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
                                      ".\\menus\\MCompra.pcx",
                                      ".\\menus\\mcarga.pcx",
                                      ".\\menus\\pe.pcx",
                                      ".\\menus\\ppant0.pcx",
                                      ".\\menus\\ppant1.pcx",
                                      ".\\menus\\ppant2.pcx",
                                      ".\\menus\\ppant3.pcx",
                                      ".\\menus\\ganas.pcx",
                                      ".\\menus\\gameove2.pcx"};
    for (int p = 1; p <= 2; p++)
        for (int i = 1; i <= 15; i++) {
            char b[40];
            std::snprintf(b, sizeof b, ".\\PLAYER%d\\hero%02d.pcx", p, i);
            fixed.push_back(b);
        }
    for (auto &f : fixed)
        if (!member(f)) error(f, "the programs open it and it is not in the archive");
    for (const char *f :
         {"FUENTE.fnt", ".\\MUSIC\\menu.xm", ".\\music\\presenta.xm", ".\\WAV\\MENUS.WAV",
          ".\\WAV\\MISIL1.WAV", ".\\WAV\\Rayo.WAV", ".\\WAV\\LLUVIA.WAV", "install.scr",
          "install.pcx", "fire.pcx", "test.wav", "kivor.cfg"})
        if (!plain(f)) error(f, "missing from the game folder");
    if (plain("install.scr")) {
        std::ifstream f(g_game + "/install.scr");
        std::string w;
        bool end = false;
        while (f >> w) {
            if (w == "*final_ficheros*") {
                end = true;
                break;
            }
            bool program = w == "ZOLTAM" || w == "install" || w == "setup" || w == "joypad";
            if (!program && w != "ZOLTAM.PAK" && !plain(w))
                error("install.scr", "lists " + w + " which is not in the game folder");
        }
        if (!end) error("install.scr", "no *final_ficheros* end mark");
    }
    return g_errors ? 1 : 0;
}
