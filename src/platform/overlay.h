// What the window shows over the game's picture and never puts in it: the pause
// (the picture dimmed, "PAUSA" in the middle) and the "DEMO" label. Drawn on an
// ARGB copy of the frame at the game's resolution, so video memory, demos and
// their checksums never see it.
#pragma once

#include <cstdint>

namespace plat::detail {

// Paused or demo label shown: the presented picture differs from video memory.
bool overlay_active();
// Dims and labels an ARGB (0xFFRRGGBB) picture in place.
void overlay_apply(uint32_t *rgb, int w, int h, int pitch_pixels);
// The pause part of the overlay (set_paused drives it).
void overlay_pause(bool on);

} // namespace plat::detail
