// The shade tables pick colours near the blends they stand for: cloud over
// ground and shadow over ground. Figures are printed per stage, with how far a
// rain streak moves the ground it crosses.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "check/check.h"
#include "lib/gen_legible.h"

namespace gencheck {

void check_blends(const Scripts &s) {
    auto shades = g_members.find("PAL.PAL");
    if (shades == g_members.end()) return;
    std::vector<uint8_t> tables = slurp(shades->second);
    if (tables.size() != 132864) return error("pal.pal", "not 132 864 bytes");
    Pic nubes[3] = {picture(".\\SPR\\nube1.pcx"), picture(".\\SPR\\nube2.pcx"),
                    picture(".\\SPR\\nube3.pcx")};

    std::printf("%-6s | %5s %5s %-6s| %5s %5s | %6s\n", "stage", "cloud", "c95", "", "shade", "s95",
                "rain");
    for (const Record &st : s.fases) {
        std::string fondo = key(st, "Fondo"), nubes_on = key(st, "Nubes"),
                    lluvia = key(st, "Lluvia");
        Pic bg = picture(fondo);
        if (bg.px.empty()) continue;
        const uint8_t *pal = bg.pal;
        std::string where = st.name + " (" + fondo + ")";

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
        double cm = mean(cloud), c95 = chk::percentile(cloud, 0.95);
        double sm = mean(shade), s95 = chk::percentile(shade, 0.95);
        // Clouds are judged where the stage table brings them; elsewhere their
        // figures are shown.
        for (auto [what, m, p95, judged] :
             {std::tuple{"cloud over ground", cm, c95, nubes_on == "YES"},
              std::tuple{"shadow over ground", sm, s95, true}})
            if (judged && (m > kMeanDac || p95 > kDac95)) {
                char b[160];
                std::snprintf(b, sizeof b,
                              "%s: the tables' pick is %.2f DAC units off on "
                              "average, %.1f for 95%% of the pairs (at most %.0f and %.0f)",
                              what, m, p95, kMeanDac, kDac95);
                error(where, b);
            }
        char gotas[16] = "(none)";
        if (lluvia == "YES") std::snprintf(gotas, sizeof gotas, "%.1f", mean(rain));
        std::printf("%-6s | %5.2f %5.1f %-6s| %5.2f %5.1f | %6s\n", st.name.c_str(), cm, c95,
                    nubes_on == "YES" ? "" : "(none)", sm, s95, gotas);
    }
}

} // namespace gencheck
