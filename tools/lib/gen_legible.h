// Figures the data check judges pictures by: relative luminance and contrast as
// the web accessibility guidelines define them, a sprite's edge and core
// luminance, a background's luminance band, and how far a shade-table pick lies
// from the colour it stands for.
#pragma once

#include <cstdint>
#include <vector>

namespace chk {

// Relative luminance of a colour with components 0..63.
double luminance(int r, int g, int b);
double luminance(const uint8_t *pal, int index);
// Contrast ratio of two luminances, >= 1.
double contrast(double a, double b);

// The luminance at fraction q (0..1) of the sorted values; 0 for none.
double percentile(std::vector<double> v, double q);

// The weaker of the contrasts against the dark end (lo) and the bright end (hi)
// of a ground's luminance band, each taken from whichever of the sprite's edge
// and core stands out more there: a dark edge serves on bright ground, a bright
// core on dark ground.
double band_contrast(double edge, double core, double lo, double hi);

// Median luminance of a sprite's edge (opaque pixels next to a transparent one
// or to the border) and of its core (the other opaque pixels; the edge again
// when there are none). Index 0 is transparent.
struct Sprite {
    double edge = 0, core = 0;
    int pixels = 0;
};
Sprite sprite_figures(int w, int h, const uint8_t *px, const uint8_t *pal);

// Largest component difference between a palette entry and a colour.
double dac_error(const uint8_t *pal, int index, double r, double g, double b);

} // namespace chk
