/*
 * Reads a mothership tree file into parts placed relative to the main body, then checks each stage
 * in two ways. The first check is that no stage reuses another stage's part picture, whether by
 * name or by identical pixels. The second is that the parts' shadow, darkened through the shade
 * table, stays close to the ground made 7 DAC units darker. check_nodrizas fetches everything
 * through Archivo's callbacks, then calls partes_arbol per stage, sombra_nodriza where there is
 * ground, and partes_compartidas last.
 */
#include "check_nodrizas.h"

#include "gen_legible.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace chk {

int16_t rd16(const std::vector<uint8_t> &b, size_t o) {
    // Bytes are read low then high. The cast makes 0x8000 and above negative, so offsets can point
    // left or up.
    return int16_t(b[o] | b[o + 1] << 8);
}

std::string rdname(const std::vector<uint8_t> &b, size_t o) {
    std::string s;
    for (size_t i = 0; i < 30 && b[o + i]; i++) s += char(b[o + i]);
    return s;
}

namespace {

// One node record and its subtree; x, y: the parent's top-left corner.
size_t nodo(const std::vector<uint8_t> &b, size_t o, int x, int y, bool top, int depth,
            std::vector<ParteNodriza> &out, std::string &error) {
    // Records are 158 bytes each, and the depth cap of 16 bounds the recursion. Returning the file
    // size with error set stops every loop above.
    if (o + 158 > b.size() || depth > 16) {
        error = "truncated mothership tree";
        return b.size();
    }
    ParteNodriza p;
    p.kind = rdname(b, o + 96);
    // The root is placed at 0, 0. Example: a child stored at (-10, 30) lands there, and its own
    // child at (5, 5) lands at (-5, 35).
    p.x = top ? 0 : x + rd16(b, o + 70);
    p.y = top ? 0 : y + rd16(b, o + 72);
    out.push_back(p);
    // Children follow the record directly, depth first, and each call returns the offset just past
    // its subtree.
    int n = rd16(b, o + 156);
    o += 158;
    for (int i = 0; i < n && error.empty(); i++)
        o = nodo(b, o, p.x, p.y, false, depth + 1, out, error);
    return o;
}

} // namespace

std::vector<ParteNodriza> partes_arbol(const std::vector<uint8_t> &file, std::string &error) {
    std::vector<ParteNodriza> out;
    error.clear();
    nodo(file, 0, 0, 0, true, 0, out, error);
    if (!error.empty()) out.clear();
    return out;
}

std::vector<std::string>
partes_compartidas(const std::vector<NodrizaDeFase> &stages,
                   const std::function<Cuadro(const std::string &)> &picture) {
    struct Uso {
        std::string stage, kind, picture;
    };
    std::map<std::string, Uso> by_name; // upper-case picture name -> first use
    std::map<uint64_t, Uso> by_pixels;  // hash of size and pixels -> first use
    std::vector<std::string> out;
    std::set<std::string> dichos; // stage and picture already looked at
    auto key = [](std::string s) {
        for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (const NodrizaDeFase &st : stages)
        for (const ParteNodriza &p : st.parts)
            for (const std::string &pic : p.pictures) {
                // Each picture is examined once per stage, however many of the stage's parts name
                // it.
                if (!dichos.insert(st.stage + "\n" + key(pic)).second) continue; // said once
                Uso u{st.stage, p.kind, pic};
                const Uso *antes = nullptr;
                // emplace keeps the first use, so reuse within a single stage is never reported.
                auto n = by_name.emplace(key(pic), u).first;
                if (n->second.stage != st.stage) antes = &n->second;
                Cuadro c = picture(pic);
                // The size is mixed into the seed, so equal pixel bytes in differently sized
                // pictures hash apart.
                uint64_t k = 1469598103934665603ull ^ uint64_t(c.w) << 32 ^ uint64_t(c.h);
                for (uint8_t v : c.px) k = (k ^ v) * 1099511628211ull; // FNV-1a
                auto q = by_pixels.emplace(k, u).first;
                // An empty picture is never matched by pixels, since all empty pictures would hash
                // alike.
                if (!antes && !c.px.empty() && q->second.stage != st.stage) antes = &q->second;
                if (antes)
                    out.push_back(st.stage + " part " + p.kind + ": picture " + pic + " is " +
                                  antes->stage + "'s (" + antes->kind + ", " + antes->picture +
                                  ")");
            }
    return out;
}

ErrorSombra sombra_nodriza(const std::vector<ParteNodriza> &parts,
                           const std::function<Cuadro(const std::string &)> &picture,
                           const Cuadro &ground, const uint8_t *pal, const uint8_t *shade) {
    // The shadows of the parts, counted per pixel, on a canvas around them.
    struct Sombra {
        int x, y;
        Cuadro c;
    };
    std::vector<Sombra> ss;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const ParteNodriza &p : parts) {
        if (p.pictures.empty()) continue;
        Cuadro c = picture(p.pictures[0]);
        if (c.px.empty()) continue;
        // A 40 x 30 part at (10, 20) casts a 20 x 15 shadow at (50, 50).
        Sombra s{p.x + c.w, p.y + c.h, {}};
        s.c.w = c.w / 2;
        s.c.h = c.h / 2;
        for (int j = 0; j < s.c.h; j++)
            for (int i = 0; i < s.c.w; i++)
                s.c.px.push_back(c.px[size_t(2 * j) * size_t(c.w) + size_t(2 * i)] != 0);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x + s.c.w);
        y1 = std::max(y1, s.y + s.c.h);
        ss.push_back(std::move(s));
    }
    ErrorSombra r;
    if (ss.empty() || ground.px.empty()) return r;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<uint8_t> veces(size_t(w) * size_t(h), 0);
    for (const Sombra &s : ss)
        for (int j = 0; j < s.c.h; j++)
            for (int i = 0; i < s.c.w; i++)
                if (s.c.px[size_t(j) * size_t(s.c.w) + size_t(i)])
                    veces[size_t(s.y - y0 + j) * size_t(w) + size_t(s.x - x0 + i)]++;
    // Laid over the ground at places spread over its width and height.
    std::vector<double> err;
    for (int py = 0; py < 8; py++)
        for (int px = 0; px < 4; px++) {
            // Column 0 places the canvas at the ground's left edge and column 3 at its right edge.
            // If the canvas is wider than the ground, it stays at 0 and the overhang is skipped.
            int ox = px * std::max(0, ground.w - w) / 3, oy = py * std::max(0, ground.h - h) / 7;
            for (int j = 0; j < h; j += 2)
                for (int i = 0; i < w; i += 2) {
                    int k = veces[size_t(j) * size_t(w) + size_t(i)];
                    int gx = ox + i, gy = oy + j;
                    if (!k || gx >= ground.w || gy >= ground.h) continue;
                    int g = ground.px[size_t(gy) * size_t(ground.w) + size_t(gx)], pick = g;
                    // Each overlapping shadow applies the table once more.
                    for (int n = 0; n < k; n++) pick = shade[pick];
                    err.push_back(dac_error(pal, pick, std::max(0, pal[g * 3] - 7),
                                            std::max(0, pal[g * 3 + 1] - 7),
                                            std::max(0, pal[g * 3 + 2] - 7)));
                }
        }
    if (err.empty()) return r;
    double s = 0;
    for (double e : err) s += e;
    r.media = s / double(err.size());
    r.p95 = percentile(err, 0.95);
    return r;
}

void check_nodrizas(const std::vector<Registro> &fases, const std::vector<Registro> &nodrizas,
                    const Archivo &a, double max_media, double max_p95) {
    std::map<std::string, std::vector<std::string>> pictures; // kind -> its pictures
    for (const Registro &r : nodrizas)
        for (auto &[k, v] : r.keys)
            if (k == "NameSpr") pictures[r.name].push_back(v);
    std::vector<uint8_t> tables = a.bytes("pal.pal");
    if (tables.size() != 132864) return; // reported by the readability check
    uint8_t shade[256];
    // The highest read, at 768 + 131072 + 510 = 132350, falls inside the size checked above.
    for (int i = 0; i < 256; i++) shade[i] = tables[768 + 131072 + size_t(i) * 2];
    auto cuadro = [&](const std::string &n) {
        std::vector<uint8_t> pal;
        return a.picture(n, pal);
    };

    std::vector<NodrizaDeFase> stages;
    std::printf("%-6s %-22s %6s %6s\n", "stage", "mothership", "shadow", "s95");
    for (const Registro &st : fases) {
        std::string tree, fondo;
        int y = 0;
        // If a key repeats, the last value wins.
        for (auto &[k, v] : st.keys) {
            if (k == "Nodriza") tree = v;
            if (k == "Fondo") fondo = v;
            if (k == "Y") y = std::atoi(v.c_str());
        }
        std::string err;
        std::vector<ParteNodriza> parts = partes_arbol(a.bytes(tree), err);
        // A stage whose tree fails to parse is also left out of the sharing check.
        if (!err.empty()) continue; // reported by the names check
        for (ParteNodriza &p : parts) p.pictures = pictures[p.kind];
        // Stages are collected before the ground tests, so stages without a shadow still take part
        // in the sharing check.
        stages.push_back({st.name, parts});
        if (y < 0) { // no ground: no shadow
            std::printf("%-6s %-22s %6s %6s\n", st.name.c_str(), tree.c_str(), "(none)", "");
            continue;
        }
        std::vector<uint8_t> pal;
        Cuadro ground = a.picture(fondo, pal);
        // A stage whose ground is missing is skipped without a printed line.
        if (ground.px.empty() || pal.size() < 768) continue;
        ErrorSombra e = sombra_nodriza(parts, cuadro, ground, pal.data(), shade);
        std::printf("%-6s %-22s %6.2f %6.1f\n", st.name.c_str(), tree.c_str(), e.media, e.p95);
        if (e.media > max_media || e.p95 > max_p95) {
            char b[200];
            // snprintf truncates the message to fit the 200-byte buffer.
            std::snprintf(b, sizeof b,
                          "%s: the mothership's shadow is %.2f DAC units off the "
                          "exact shadow on average, %.1f for 95%% of its pixels (at most %.0f "
                          "and %.0f)",
                          st.name.c_str(), e.media, e.p95, max_media, max_p95);
            a.error(tree, b);
        }
    }
    for (const std::string &m : partes_compartidas(stages, cuadro)) a.error("nodrizas.scr", m);
}

} // namespace chk
