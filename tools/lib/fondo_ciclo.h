// Figures of a stage ground as the stage loop shows it: twice, its top coming
// round again under the fight and the statistics. The data check judges the
// grounds by them.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace chk {

// How a display mode shows a ground: 640x480 every row, 2 a frame; 320x200 every
// second pixel and row, 1 (of its own) a frame.
struct Modo {
    const char *name;
    int every;  // keeps every `every`-th pixel and row of the picture
    int ymax;   // screen rows
    int scroll; // rows a frame, of the mode's picture
};
constexpr Modo kModos[] = {{"640x480", 1, 480, 2}, {"320x200", 2, 200, 1}};

// The cut where the background starts again: the screen at the top of the
// picture is followed by the one at its bottom.
struct Corte {
    double wrap = 0;       // 90% of the rows across the cut differ by under this (DAC units)
    double neighbours = 0; // 90% of neighbouring rows differ by under this
};

struct Ciclo {
    Corte modes[std::size(kModos)];
    int ramp = 0; // rows over which the light moves from the day into the dusk; -1: no dusk
    double dusk_texture = 0, day_texture = 0; // spread of luminance against its mean
};

constexpr int kMinRamp = 200;            // the shortest move into the dusk
constexpr double kMinTextureShare = 0.5; // the dusk keeps at least this share of the day's texture

// The cut as mode `m` shows it: each row of the screen after it against the row
// of the screen before it that should have scrolled there (or the same row: a
// frame without scrolling shows no cut either), against the mode's neighbouring rows.
Corte corte(int w, int h, const uint8_t *px, const uint8_t *pal, const Modo &m);

// `px` is w x h palette indices, `pal` 256 colours of components 0..63. The
// dusk is the statistics' area (rows 40-400), the day the middle of the picture.
Ciclo ciclo_fondo(int w, int h, const uint8_t *px, const uint8_t *pal);

// Prints the figures of a stage's ground and returns what they fail on, one text
// per fault; empty when the ground passes.
std::vector<std::string> juzga_ciclo(const std::string &stage, const Ciclo &c);

} // namespace chk
