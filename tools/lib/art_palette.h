// The master palette shared by every stage picture, the menus and the screens:
// sixteen ramps of sixteen shades, darkest first. Fixed indices the programs draw
// with: 141 status text, 140 energy frame, 194 energy fill, 108 item labels,
// 47 rain, 248 light paper, 100 volume bars, 224 shop highlight, 0 black ink.
#pragma once

#include "art_canvas.h"

namespace art {

enum Ramp {
    GREY = 0,     // 0 is pure black (transparent in sprites), 11 light grey
    STEEL = 1,    // blue-grey metal
    SKY = 2,      // deep blue to pale blue-white (47: rain)
    GREEN = 3,    // grass and leaves
    OLIVE = 4,    // dry vegetation, camouflage
    BROWN = 5,    // earth, wood
    SAND = 6,     // sand to bright yellow (108: item labels)
    RED = 7,      // blood red to pink
    FIRE = 8,     // dark red, orange, yellow, white (140, 141: status)
    PURPLE = 9,   // violet, alien
    TEAL = 10,    // sea green-blue
    ROCK = 11,    // warm grey stone
    EMERALD = 12, // vivid green (194: energy fill)
    NAVY = 13,    // night and space blues
    MAGENTA = 14, // lava pinks (224 itself is the bright shop highlight)
    PAPER = 15,   // pale UI greys (248: light paper)
};

// Shades that hold haze colours for the transparency table instead of their
// ramp's: GREY and GREEN 12-15, OLIVE 15, BROWN, ROCK and NAVY 14-15. No picture
// draws with them.
//
// Palette index of a ramp shade, level clamped to 0..15. Level 0 of GREY is
// never returned for sprites: use ink() for the darkest opaque colour.
uint8_t C(int ramp, int level);
inline uint8_t ink() {
    return 1;
}

const Pal &master_palette();

// The installer's palette: a fire ramp in 0..192 and its panel colours 213
// (dark bevel), 223 (light bevel) and 228 (text).
const Pal &install_palette();

} // namespace art
