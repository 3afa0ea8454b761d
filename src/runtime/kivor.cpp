/*
 * Fills a Kivor from a CfgScan by asking for each label in turn: the mode word, the two YES flags,
 * the sound word, six joystick numbers, then seven keys per player under labels built from
 * KIVOR_TECLAS. The strict flag adds two checks, the mode through ModoKivor and each key's 0-127
 * range, and either failure ends the program through GERROR.
 */
#include "runtime/kivor.h"

#include <cstdio>
#include <cstring>

#include "runtime/memoria.h"

const char *const KIVOR_TECLAS[7] = {
    "UP:", "DOWN:", "RIGHT:", "LEFT:", "FIRE:", "FIRESPECIAL:", "CHANGESPECIAL:"};

int16_t ModoKivor(const Kivor &k) {
    if (std::strcmp(k.modo, "x320x200x256") == 0) return 0x13;
    if (std::strcmp(k.modo, "x640x480x256") == 0) return 0x101;
    return 0;
}

namespace {

// A key becomes a reference into the key-state table; anything outside it
// would be a reference into other memory.
int32_t LeeTecla(CfgScan &s, const char *label, bool estricto) {
    int32_t code = s.label_int(label);
    if (estricto && (code < 0 || code > 127)) {
        char msg[160];
        std::snprintf(msg, sizeof msg,
                      "Tecla incorrecta en %s (%s %d): debe estar entre 0 y 127.%s%s",
                      s.file_name(), label, code, s.hint()[0] ? " " : "", s.hint());
        GERROR(msg);
    }
    return code;
}

} // namespace

void LeeKivor(CfgScan &s, Kivor *k, bool estricto) {
    char word[52];
    s.label_word("Video Mode:", k->modo, sizeof k->modo);
    if (estricto && !ModoKivor(*k)) GERROR("Modo de Video Incorrecto.");
    s.label_word("Interlace:", word, sizeof word);
    // Only the exact word YES sets the flag; yes or NO give 0.
    k->interlace = std::strcmp(word, "YES") == 0;
    s.label_word("AntiAliasing:", word, sizeof word);
    k->antialiasing = std::strcmp(word, "YES") == 0;
    s.label_word("Sound:", k->sound, sizeof k->sound);
    static const char *const joy[6] = {"JOY_MAXUP:",    "JOY_MAXDOWN:", "JOY_MAXLEFT:",
                                       "JOY_MAXRIGHT:", "JOY_CENTROX:", "JOY_CENTROY:"};
    for (int i = 0; i < 6; i++) k->joy[i] = s.label_int(joy[i]);
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 7; i++) {
            char label[32];
            // For j=1 and i=4 the label is P2FIRE:.
            std::snprintf(label, sizeof label, "P%d%s", j + 1, KIVOR_TECLAS[i]);
            k->teclas[j][i] = LeeTecla(s, label, estricto);
        }
}
