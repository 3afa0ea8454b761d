// The pause and "DEMO" overlay, drawn over a copy of the frame at the game's
// resolution, never into video memory.
#pragma once

#include <cstdint>

namespace plat::detail {

bool overlay_active(); // paused or the demo label shown
// Dims the picture and draws the label on 0xFFRRGGBB pixels.
void overlay_apply(uint32_t *rgb, int w, int h, int pitch_pixels);

} // namespace plat::detail
