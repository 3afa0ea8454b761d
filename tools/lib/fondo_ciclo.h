// Figures of a stage ground as the stage loop shows it: twice, its top coming
// round again under the fight and the statistics. The data check judges the
// grounds by them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chk {

struct Ciclo {
    double wrap = 0;       // mean colour step (DAC units) from the last row to the first
    double neighbours = 0; // 90% of the neighbouring rows' steps lie under this
    int ramp = 0; // rows over which the light moves from the day into the dusk; -1: no dusk
    double dusk_texture = 0, day_texture = 0; // spread of luminance against its mean
};

constexpr int kMinRamp = 200;            // the shortest move into the dusk
constexpr double kMinTextureShare = 0.5; // the dusk keeps at least this share of the day's texture

// `px` is w x h palette indices, `pal` 256 colours of components 0..63. The
// dusk is the statistics' area (rows 40-400), the day the middle of the picture.
Ciclo ciclo_fondo(int w, int h, const uint8_t *px, const uint8_t *pal);

// Prints the figures of a stage's ground and returns what they fail on, one text
// per fault; empty when the ground passes.
std::vector<std::string> juzga_ciclo(const std::string &stage, const Ciclo &c);

} // namespace chk
