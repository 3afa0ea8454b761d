// gen_check <archive list> <game folder>: checks the data set before it ships.
// Every name a script, stage table, map or tree file mentions must exist,
// every picture must have an even width, every member name must be unique.
// The pictures must read: every ship, shot, satellite and item stands out from
// each stage's ground, the status text from where it is drawn, the shade tables
// pick colours near the blends they stand for, and no menu cursor covers a
// label. Figures are printed per stage.
// A failure names the file and ends with status 1, which fails the build.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "graph/graph.h"
#include "lib/art_menus.h"
#include "lib/check_nodrizas.h"
#include "lib/gen_legible.h"
#include "lib/silueta.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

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


// ---- Readability ------------------------------------------------------------

struct Pic {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    uint8_t pal[768] = {};
};

// A picture of the archive by member name; empty when it is not there.
Pic picture(const std::string &member_name) {
    Pic p;
    auto it = g_members.find(upper(member_name));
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
    for (int i = 0; i < 256; i++) lut[size_t(i)] = chk::luminance(pal, i);
    for (int y = std::max(0, y0); y < std::min(p.h, y1); y += step)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); x += step)
            v.push_back(lut[p.px[size_t(y) * p.w + x]]);
    return v;
}

constexpr double kSprite = 3.0, kText = 4.5;
constexpr int kTinta = 1; // the ink the status text and item labels are drawn on
constexpr double kMeanDac = 3.0, kDac95 = 8.0;

struct Looked {
    std::string name;
    chk::Sprite fig;
};

// Every picture of one kind the scripts name, with its figures in the stage palette.
std::vector<Looked> sprites_of(const std::vector<Record> &rs, const uint8_t *pal) {
    std::vector<Looked> out;
    std::set<std::string> seen;
    for (const Record &r : rs)
        for (auto &[k, v] : r.keys)
            if (k == "NameSpr" && seen.insert(upper(v)).second) {
                Pic p = picture(v);
                if (p.px.empty()) continue;
                out.push_back({v, chk::sprite_figures(p.w, p.h, p.px.data(), pal)});
            }
    return out;
}

// Contrast of sprites against each stage, the status text where it is drawn
// and the shade tables' picks against the exact blends.
void readability(const std::vector<Record> &fases, const std::vector<Record> &disparos,
                 const std::vector<Record> &especiales, const std::vector<Record> &items) {
    auto shades = g_members.find("PAL.PAL");
    if (shades == g_members.end()) return;
    std::vector<uint8_t> tables = slurp(shades->second);
    if (tables.size() != 132864) return error("pal.pal", "not 132 864 bytes");
    Pic nubes[3] = {picture(".\\SPR\\nube1.pcx"), picture(".\\SPR\\nube2.pcx"),
                    picture(".\\SPR\\nube3.pcx")};

    std::printf("%-6s %5s %5s | %-22s %5s | %10s %5s %5s | %5s %5s %-6s| %5s %5s | %6s\n", "stage",
                "p5", "p95", "weakest sprite", "ratio", "statistics", "hud", "ink", "cloud", "c95",
                "", "shade", "s95", "rain");
    for (const Record &st : fases) {
        std::string fondo, nubes_on, lluvia;
        for (auto &[k, v] : st.keys) {
            if (k == "Fondo") fondo = v;
            if (k == "Nubes") nubes_on = v;
            if (k == "Lluvia") lluvia = v;
        }
        Pic bg = picture(fondo);
        if (bg.px.empty()) continue;
        const uint8_t *pal = bg.pal;
        std::string where = st.name + " (" + fondo + ")";

        // 1. Sprites against the 5th-95th percentile band of the whole ground.
        std::vector<double> all = lums(bg, pal, 0, 0, bg.w, bg.h, 3);
        double lo = chk::percentile(all, 0.05), hi = chk::percentile(all, 0.95);
        std::vector<Looked> looked = sprites_of(disparos, pal);
        for (const std::vector<Record> *rs : {&especiales, &items}) {
            std::vector<Looked> more = sprites_of(*rs, pal);
            looked.insert(looked.end(), more.begin(), more.end());
        }
        for (int p = 1; p <= 2; p++)
            for (int i = 1; i <= 15; i++) {
                char nm[40];
                std::snprintf(nm, sizeof nm, ".\\PLAYER%d\\hero%02d.pcx", p, i);
                Pic s = picture(nm);
                if (!s.px.empty())
                    looked.push_back({nm, chk::sprite_figures(s.w, s.h, s.px.data(), pal)});
            }
        std::string weakest;
        double worst = 1e9;
        for (const Looked &l : looked) {
            double c = chk::band_contrast(l.fig.edge, l.fig.core, lo, hi);
            if (c < worst) worst = c, weakest = l.name;
            if (c < kSprite) {
                char b[160];
                std::snprintf(b, sizeof b, "%s stands out only %.2f:1 (edge %.3f, core %.3f, "
                              "ground %.3f-%.3f), needs %.1f:1",
                              l.name.c_str(), c, l.fig.edge, l.fig.core, lo, hi, kSprite);
                error(where, b);
            }
        }

        // 2. Status text (colour 141): the score and lives columns pass over every
        // row of the ground; the statistics stand over its top at the stage's end,
        // in both display modes (the 320-pixel picture keeps every second pixel).
        // The score and lives pass over every row of the ground and, halved in
        // the 320-pixel mode, over most of its width; no one colour reads on both
        // ends of a varied ground, so they are drawn on a ring of ink (index 1):
        // the text is judged against its ink, the ground figure is shown.
        struct Area {
            const char *what;
            int x0, y0, x1, y1;
            bool enforced;
        };
        const Area areas[] = {{"score and lives, left", 0, 0, 200, bg.h, false},
                              {"score and lives, right", 500, 0, 640, bg.h, false},
                              {"statistics", 40, 40, 600, 400, true}};
        double hud = 1e9;
        double text = chk::luminance(pal, 141), worst_text = 1e9;
        for (const Area &a : areas) {
            std::vector<double> v = lums(bg, pal, a.x0, a.y0, a.x1, a.y1, 2);
            double alo = chk::percentile(v, 0.05), ahi = chk::percentile(v, 0.95);
            double c = std::min(chk::band_contrast(text, text, alo, ahi), 1e9);
            if (!a.enforced) {
                hud = std::min(hud, c);
                continue;
            }
            worst_text = std::min(worst_text, c);
            if (c < kText) {
                char b[160];
                std::snprintf(b, sizeof b, "status text 141 reads only %.2f:1 over the %s "
                              "(ground %.3f-%.3f), needs %.1f:1",
                              c, a.what, alo, ahi, kText);
                error(where, b);
            }
        }

        // The item labels (colour 108) cross their token and the ground at once
        // and are ringed with the same ink.
        double ring = 1e9;
        for (int color : {141, 108}) {
            double c = chk::contrast(chk::luminance(pal, color), chk::luminance(pal, kTinta));
            ring = std::min(ring, c);
            if (c < kText) {
                char b[160];
                std::snprintf(b, sizeof b, "text colour %d reads only %.2f:1 on its ink %d, "
                              "needs %.1f:1", color, c, kTinta, kText);
                error(where, b);
            }
        }

        // 3. Translucency: the table's pick against the exact blend, for cloud
        // over ground and for shadow over ground. Shown too: how far a rain
        // streak (colour 47 through the same table) moves the ground it crosses.
        std::vector<double> cloud, shade, rain;
        const size_t n = bg.px.size();
        for (size_t k = 0; k < 20000; k++) {
            uint8_t g = bg.px[(k * 7919 * 13 + k * 104729) % n];
            {
                const Pic &c = nubes[k % 3];
                if (!c.px.empty()) {
                    uint8_t a = c.px[(k * 2654435761u) % c.px.size()];
                    if (a) {
                        int pick = tables[768 + a * 512 + g * 2];
                        double e[3];
                        for (int q = 0; q < 3; q++)
                            e[q] = (5.0 * pal[g * 3 + q] + 3.0 * pal[a * 3 + q]) / 8.0;
                        cloud.push_back(chk::dac_error(pal, pick, e[0], e[1], e[2]));
                    }
                }
            }
            int gota = tables[768 + 47 * 512 + g * 2];
            double d = 0;
            for (int q = 0; q < 3; q++)
                d = std::max(d, std::abs(double(pal[gota * 3 + q]) - pal[g * 3 + q]));
            rain.push_back(d);
            int pick = tables[768 + 131072 + g * 2];
            shade.push_back(chk::dac_error(pal, pick, std::max(0, pal[g * 3] - 7),
                                           std::max(0, pal[g * 3 + 1] - 7),
                                           std::max(0, pal[g * 3 + 2] - 7)));
        }
        auto mean = [](const std::vector<double> &v) {
            double s = 0;
            for (double d : v) s += d;
            return v.empty() ? 0.0 : s / double(v.size());
        };
        double cm = mean(cloud), c95 = chk::percentile(cloud, 0.95);
        double sm = mean(shade), s95 = chk::percentile(shade, 0.95);
        // Clouds are judged where the stage table brings them; elsewhere their
        // figures are shown.
        for (auto [what, m, p95, judged] :
             {std::tuple{"cloud over ground", cm, c95, nubes_on == "YES"},
              std::tuple{"shadow over ground", sm, s95, true}})
            if (judged && (m > kMeanDac || p95 > kDac95)) {
                char b[160];
                std::snprintf(b, sizeof b, "%s: the tables' pick is %.2f DAC units off on "
                              "average, %.1f for 95%% of the pairs (at most %.0f and %.0f)",
                              what, m, p95, kMeanDac, kDac95);
                error(where, b);
            }
        char gotas[16] = "(none)";
        if (lluvia == "YES") std::snprintf(gotas, sizeof gotas, "%.1f", mean(rain));
        std::printf("%-6s %5.3f %5.3f | %-22s %5.2f | %10.2f %5.2f %5.2f | %5.2f %5.1f %-6s| "
                    "%5.2f %5.1f | %6s\n",
                    st.name.c_str(), lo, hi, weakest.c_str(), worst, worst_text, hud, ring, cm, c95,
                    nubes_on == "YES" ? "" : "(none)", sm, s95, gotas);
    }
}


// ---- Menu layout ------------------------------------------------------------

// Every cursor and marker position the game draws at, as a box, against the
// labels the menu pictures are drawn with; and the code prompt's clear space.
void menu_layout() {
    struct Box {
        std::string what;
        int x0, y0, x1, y1; // inclusive
    };
    auto test = [](const std::string &picture, const art::Img &labels,
                   const std::vector<Box> &boxes) {
        for (const Box &b : boxes) {
            int hit = 0;
            for (int y = b.y0; y <= b.y1; y++)
                for (int x = b.x0; x <= b.x1; x++) hit += labels.at(x, y) != 0;
            std::printf("%-22s %-34s (%3d,%3d)-(%3d,%3d) label pixels %d\n", picture.c_str(),
                        b.what.c_str(), b.x0, b.y0, b.x1, b.y1, hit);
            if (hit)
                error(picture, b.what + " covers " + std::to_string(hit) + " pixels of a label");
        }
    };
    Pic cur = picture(".\\menus\\fprin.pcx"), mark = picture(".\\menus\\fopt.pcx");
    if (cur.px.empty() || mark.px.empty()) return;
    std::vector<Box> menu;
    const int principal[4][2] = {{100, 110}, {110, 165}, {140, 232}, {170, 295}};
    for (int i = 0; i < 4; i++)
        menu.push_back({"cursor on line " + std::to_string(i), principal[i][0], principal[i][1],
                        principal[i][0] + cur.w - 1, principal[i][1] + cur.h - 1});
    // "Inserta Codigo:" in the 8x8 font at (250, 200), with 6 pixels around it.
    menu.push_back({"code prompt and its margin", 250 - 6, 200 - 6, 250 + 15 * 8 + 5, 208 + 5});
    test(".\\menus\\MPRINCIP.pcx", art::main_menu_labels(), menu);

    std::vector<Box> opt;
    const int opciones[6][2] = {{10, 13}, {330, 13}, {130, 120}, {140, 190}, {210, 260}, {100, 320}};
    for (int i = 0; i < 6; i++)
        opt.push_back({"cursor on line " + std::to_string(i), opciones[i][0], opciones[i][1],
                       opciones[i][0] + mark.w - 1, opciones[i][1] + mark.h - 1});
    for (int p = 0; p < 2; p++)
        for (int d = 0; d < 3; d++) {
            int x = (p ? 385 : 70) + d * 60;
            opt.push_back({"player " + std::to_string(p + 1) + " device marker " +
                               std::to_string(d),
                           x, 65, x + mark.w - 1, 65 + mark.h - 1});
        }
    // The volume bars at their full length.
    opt.push_back({"effects volume bar", 195, 160, 195 + 255, 170});
    opt.push_back({"music volume bar", 195, 237, 195 + 255, 250});
    test(".\\menus\\MOption.pcx", art::options_labels(), opt);

    // The congratulations picture stands at the top, centred, over the stage's
    // end: its opaque rows must lie below the scores (drawn at the status
    // margin, 8 rows tall) and above the statistics (from row YMAX / 2 - 80).
    Pic con = picture(".\\MENUS\\congratu.pcx");
    int first = con.h, last = -1;
    for (int y = 0; y < con.h; y++)
        for (int x = 0; x < con.w; x++)
            if (con.px[size_t(y) * con.w + x]) first = std::min(first, y), last = std::max(last, y);
    for (auto [mode, xmax, ymax, scale, margin] :
         {std::tuple{"640x480", 640, 480, 1, 4}, std::tuple{"320x200", 320, 200, 2, 2}}) {
        int top = first / scale, bottom = last / scale, stats = ymax / 2 - 8 * 10;
        std::printf("%-22s %s: rows %d-%d, scores end at row %d, statistics from row %d\n",
                    ".\\MENUS\\congratu.pcx", mode, top, bottom, margin + 7, stats);
        if (con.w / scale > xmax)
            error(".\\MENUS\\congratu.pcx", std::string("wider than the screen in ") + mode);
        if (top <= margin + 7 || bottom >= stats)
            error(".\\MENUS\\congratu.pcx",
                  std::string("in ") + mode + " its rows " + std::to_string(top) + "-" +
                      std::to_string(bottom) + " run into the scores (to row " +
                      std::to_string(margin + 7) + ") or the statistics (from row " +
                      std::to_string(stats) + ")");
    }
}

// The main bodies of the stages' motherships must each have a shape of their
// own: scaled to one box, no two may overlap by 60% or more.
void check_silhouettes(const std::vector<Record> &fases, const std::vector<Record> &nodrizas) {
    std::vector<std::pair<std::string, silueta::Mask>> bodies;
    for (const Record &f : fases)
        for (auto &[k, v] : f.keys) {
            if (k != "Nodriza" || !g_members.count(upper(v))) continue;
            std::vector<uint8_t> t = slurp(g_members[upper(v)]);
            if (t.size() < 158) continue;
            std::string kind = rdname(t, 96), pic;
            for (const Record &n : nodrizas)
                if (n.name == kind)
                    for (auto &[nk, nv] : n.keys)
                        if (nk == "NameSpr" && pic.empty()) pic = nv;
            if (pic.empty() || !g_members.count(upper(pic))) continue;
            Pic p = picture(pic);
            silueta::Mask m{p.w, p.h, {}};
            for (uint8_t c : p.px) m.on.push_back(c != 0);
            bodies.push_back({f.name + " (" + kind + ")", m});
        }
    for (size_t i = 0; i < bodies.size(); i++) {
        double most = 0;
        size_t with = i;
        for (size_t j = 0; j < bodies.size(); j++) {
            if (j == i) continue;
            double o = silueta::overlap(bodies[i].second, bodies[j].second);
            if (o > most) most = o, with = j;
            if (j > i && o >= 0.6)
                error("mothership " + bodies[i].first,
                      "main body shares its silhouette with " + bodies[j].first + ": " +
                          std::to_string(int(o * 100 + 0.5)) + "% overlap (60% at most)");
        }
        std::printf("mothership %-22s silhouette overlap at most %3d%% (with %s)\n",
                    bodies[i].first.c_str(), int(most * 100 + 0.5),
                    with == i ? "-" : bodies[with].first.c_str());
    }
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

    check_silhouettes(fases, nodrizas);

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
    if (!g_errors) {
        ActivaFilePak(nullptr);
        readability(fases, disparos, especiales, items);
        menu_layout();
    }
    chk::check_nodrizas(
        chk::registros(fases), chk::registros(nodrizas),
        {[](const std::string &n) {
             auto it = g_members.find(upper(n));
             return it == g_members.end() ? std::vector<uint8_t>{} : slurp(it->second);
         },
         [](const std::string &n, std::vector<uint8_t> &pal) {
             Pic p = picture(n);
             pal.assign(p.pal, p.pal + 768);
             return chk::Cuadro{p.w, p.h, p.px};
         },
         error},
        kMeanDac, kDac95);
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
