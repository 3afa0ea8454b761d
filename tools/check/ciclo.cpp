#include "check/check.h"
#include "lib/fondo_ciclo.h"

namespace gencheck {

// Each ground is shown twice a stage: where it starts again no display mode may
// show a cut, and its move into the dusk must be a ramp, not a step.
void check_ground_cycle(const Scripts &s) {
    for (const Record &st : s.fases)
        for (auto &[k, v] : st.keys)
            if (Pic p; k == "Fondo" && !(p = picture(v)).px.empty())
                for (const std::string &why :
                     chk::juzga_ciclo(st.name, chk::ciclo_fondo(p.w, p.h, p.px.data(), p.pal)))
                    error(st.name + " (" + v + ")", why);
}

} // namespace gencheck
