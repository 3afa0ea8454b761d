// kivor.cfg as the setup program reads and writes it: 24 "label: value" lines.
#include "setup/setup.h"

#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "platform/platform.h"
#include "runtime/joystick.h"
#include "runtime/kivor.h"
#include "runtime/memoria.h"

namespace setup {

namespace {

// Index in TPlayer (up, down, left, right, ...) of each line: right comes
// before left in the file.
const int kOrden[7] = {0, 1, 3, 2, 4, 5, 6};

// The choices change only once the whole file was read.
int lee(CfgScan &s) {
    Kivor k;
    LeeKivor(s, &k, false);
    int16_t modo = ModoKivor(k);
    if (!modo) return -1;
    MODO = modo == 0x101 ? 1 : 0;
    INTERLACE = k.interlace;
    ANTIALIASING = k.antialiasing;
    TARGETSOUND = std::strcmp(k.sound, "SB") == 0 ? 1 : std::strcmp(k.sound, "GUS") == 0 ? 2 : 0;
    JOY_MAXUP = k.joy[0], JOY_MAXDOWN = k.joy[1], JOY_MAXLEFT = k.joy[2];
    JOY_MAXRIGHT = k.joy[3], JOY_CENTROX = k.joy[4], JOY_CENTROY = k.joy[5];
    for (int i = 0; i < 7; i++) {
        TPlayer1[kOrden[i]] = k.teclas[0][i];
        TPlayer2[kOrden[i]] = k.teclas[1][i];
    }
    TeclasDefinidas = 1;
    return 0;
}

} // namespace

int LeeConfiguracionDe(const std::string &text, const char *name) {
    CfgScan s(text, name);
    return lee(s);
}

int LeeConfiguracion(const char *name) {
    const std::string path = files::settings_file(name);
    if (files::installed()) name = path.c_str(); // the player's copy or the default
    CfgScan s("", name);
    // This program is the one that repairs the file: a damaged one counts as
    // missing, so the keys are asked for again before the next save.
    s.set_forgiving(true);
    try {
        if (!s.load(path.c_str())) {
            TeclasDefinidas = 0;
            return 0;
        }
        return lee(s);
    } catch (const CfgScan::Danado &d) {
        TeclasDefinidas = 0;
        std::fprintf(stderr, "Aviso: %s Se empieza con los valores iniciales.\n", d.msg.c_str());
        return 0;
    }
}

bool save() {
    if (!TeclasDefinidas) DefineTeclas();
    // Written as the DOS text mode wrote it: lines end CR LF.
    files::NewFile nf;
    if (!files::new_file_open(nf, files::user_file("kivor.cfg"))) return false;
    FILE *f = nf.f;
    std::fprintf(f, "Video Mode: %s\r\n", MODO == 1 ? "x640x480x256" : "x320x200x256");
    std::fprintf(f, "Interlace: %s\r\n", INTERLACE ? "YES" : "NO");
    std::fprintf(f, "AntiAliasing: %s\r\n", ANTIALIASING ? "YES" : "NO");
    std::fprintf(f, "Sound: %s\r\n", TARGETSOUND == 1 ? "SB" : TARGETSOUND == 2 ? "GUS" : "NO");
    std::fprintf(f, "JOY_MAXUP: %d\r\n", JOY_MAXUP);
    std::fprintf(f, "JOY_MAXDOWN: %d\r\n", JOY_MAXDOWN);
    std::fprintf(f, "JOY_MAXLEFT: %d\r\n", JOY_MAXLEFT);
    std::fprintf(f, "JOY_MAXRIGHT: %d\r\n", JOY_MAXRIGHT);
    std::fprintf(f, "JOY_CENTROX: %d\r\n", JOY_CENTROX);
    std::fprintf(f, "JOY_CENTROY: %d\r\n", JOY_CENTROY);
    const int32_t *jugadores[2] = {TPlayer1, TPlayer2};
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 7; i++)
            std::fprintf(f, "P%d%s %d\r\n", j + 1, KIVOR_TECLAS[i], jugadores[j][kOrden[i]]);
    return files::new_file_commit(nf); // on failure the old file stays
}

} // namespace setup
