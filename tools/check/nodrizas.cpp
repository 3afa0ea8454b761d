#include "check/check.h"
#include "lib/check_nodrizas.h"

namespace gencheck {

// Every stage's mothership is built of parts of its own, and its shadow darkens
// the stage's ground as the shade table promises.
void check_motherships(const Scripts &s) {
    chk::check_nodrizas(chk::registros(s.fases), chk::registros(s.nodrizas),
                        {[](const std::string &n) {
                             auto it = g_members.find(upper(n));
                             return it == g_members.end() ? std::vector<uint8_t>{}
                                                          : slurp(it->second);
                         },
                         [](const std::string &n, std::vector<uint8_t> &pal) {
                             Pic p = picture(n);
                             pal.assign(p.pal, p.pal + 768);
                             return chk::Cuadro{p.w, p.h, p.px};
                         },
                         error},
                        kMeanDac, kDac95);
}

} // namespace gencheck
