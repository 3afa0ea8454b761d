// kivor.cfg: video mode, sound card, joystick calibration and both players'
// keys in 24 "label: value" lines, read alike by the game and by setup.
#pragma once

#include <cstdint>

#include "runtime/cfgscan.h"

struct Kivor {
    char modo[52];        // "x320x200x256", "x640x480x256" or what the file says
    uint8_t interlace;    // YES in capitals
    uint8_t antialiasing; // the same
    char sound[52];
    int32_t joy[6]; // MAXUP, MAXDOWN, MAXLEFT, MAXRIGHT, CENTROX, CENTROY
    // In the file's order: UP, DOWN, RIGHT, LEFT, FIRE, FIRESPECIAL, CHANGESPECIAL.
    int32_t teclas[2][7];
};

extern const char *const KIVOR_TECLAS[7]; // "UP:" ... "CHANGESPECIAL:"

// 0x13 or 0x101 for the two modes the game plays in, 0 for another word.
int16_t ModoKivor(const Kivor &k);

// Reads the 24 lines from the scanner. Strict, for the game: a mode other than
// the two ends the program with "Modo de Video Incorrecto.", and a key that is
// no scan code (0-127) ends it naming the file with the scanner's hint. Not
// strict, for setup: mode word and keys are kept as read. A line that does not
// fit fails through the scanner in both.
void LeeKivor(CfgScan &s, Kivor *k, bool estricto);
