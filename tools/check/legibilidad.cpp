// Every ship, shot, satellite and item stands out from each stage's ground, and
// the status text from where it is drawn. Figures are printed per stage.
#include <algorithm>
#include <cstdio>

#include "check/check.h"
#include "lib/gen_legible.h"

namespace gencheck {

namespace {

constexpr double kSprite = 3.0, kText = 4.5;
constexpr int kTinta = 1; // the ink the status text and item labels are drawn on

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

} // namespace

void check_readability(const Scripts &s) {
    const std::vector<Record> &disparos = s.disparos, &especiales = s.especiales, &items = s.items;
    std::printf("%-6s %5s %5s | %-22s %5s | %10s %5s %5s\n", "stage", "p5", "p95", "weakest sprite",
                "ratio", "statistics", "hud", "ink");
    for (const Record &st : s.fases) {
        std::string fondo = key(st, "Fondo");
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
                std::snprintf(b, sizeof b,
                              "%s stands out only %.2f:1 (edge %.3f, core %.3f, "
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
                std::snprintf(b, sizeof b,
                              "status text 141 reads only %.2f:1 over the %s "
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
                std::snprintf(b, sizeof b,
                              "text colour %d reads only %.2f:1 on its ink %d, "
                              "needs %.1f:1",
                              color, c, kTinta, kText);
                error(where, b);
            }
        }
        std::printf("%-6s %5.3f %5.3f | %-22s %5.2f | %10.2f %5.2f %5.2f\n", st.name.c_str(), lo,
                    hi, weakest.c_str(), worst, worst_text, hud, ring);
    }
}

} // namespace gencheck
