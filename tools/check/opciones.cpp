#include "check/check.h"
#include "lib/check_opciones.h"

namespace gencheck {

// The options screen's row cursor must not look like its device markers, and
// the device names must be tall enough to read.
void check_options() {
    Pic c = picture(".\\menus\\fcurop.pcx"), m = picture(".\\menus\\fopt.pcx");
    for (const auto &[file, why] :
         art::check_options_readable({c.w, c.h, c.px.empty() ? nullptr : c.px.data(), c.pal},
                                     {m.w, m.h, m.px.empty() ? nullptr : m.px.data(), m.pal}))
        error(file, why);
}

} // namespace gencheck
