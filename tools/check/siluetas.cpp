/*
 * Takes each stage's Nodriza tree file, finds the picture named by the NameSpr of its root part's
 * kind, and turns that picture into an on/off mask. Every mask is then compared with every other
 * through silueta::overlap. A pair reaching 60% is reported once, and each body prints the largest
 * overlap it has with any other.
 */
#include <cstdio>

#include "check/check.h"
#include "lib/silueta.h"

namespace gencheck {

// The main bodies of the stages' motherships must each have a shape of their
// own: scaled to one box, no two may overlap by 60% or more.
void check_silhouettes(const Scripts &s) {
    const std::vector<Record> &fases = s.fases, &nodrizas = s.nodrizas;
    std::vector<std::pair<std::string, silueta::Mask>> bodies;
    for (const Record &f : fases)
        for (auto &[k, v] : f.keys) {
            if (k != "Nodriza" || !g_members.count(upper(v))) continue;
            std::vector<uint8_t> t = slurp(g_members[upper(v)]);
            // A file shorter than one 158-byte node holds no whole root; the root's kind is the
            // name at offset 96.
            if (t.size() < 158) continue;
            std::string kind = rdname(t, 96), pic;
            for (const Record &n : nodrizas)
                if (n.name == kind)
                    for (auto &[nk, nv] : n.keys)
                        if (nk == "NameSpr" && pic.empty()) pic = nv;
            if (pic.empty() || !g_members.count(upper(pic))) continue;
            Pic p = picture(pic);
            silueta::Mask m{p.w, p.h, {}};
            // Palette index 0 counts as empty, and every other index counts as part of the shape.
            for (uint8_t c : p.px) m.on.push_back(c != 0);
            bodies.push_back({f.name + " (" + kind + ")", m});
        }
    for (size_t i = 0; i < bodies.size(); i++) {
        double most = 0;
        size_t with = i;
        for (size_t j = 0; j < bodies.size(); j++) {
            if (j == i) continue;
            double o = silueta::overlap(bodies[i].second, bodies[j].second);
            // The printed figure takes the highest overlap in either order. When no overlap is
            // above zero, with stays at i and "-" is printed.
            if (o > most) most = o, with = j;
            // Only j > i raises an error, so each pair is named once. The percentage is rounded:
            // 0.634 prints 63.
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

} // namespace gencheck
