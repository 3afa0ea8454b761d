// Music modules and sound effects of the data set.
#pragma once

#include "gen_out.h"

namespace gen {

// .\MUSIC\menu.xm, presenta.xm, fase1.xm ... fase9.xm as plain files.
void write_music(Out &o);
// .\WAV\*.WAV effects and the setup program's test.wav.
void write_effects(Out &o);

} // namespace gen
