// kivor.cfg as the setup program reads and writes it: 24 "label: value" lines.
#include "setup/setup.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "platform/platform.h"
#include "runtime/joystick.h"
#include "runtime/memoria.h"

namespace setup {

namespace {

const char *const kTeclas[7] = {
    "UP:", "DOWN:", "RIGHT:", "LEFT:", "FIRE:", "FIRESPECIAL:", "CHANGESPECIAL:"};
// Index in TPlayer (up, down, left, right, ...) of each line: right comes
// before left in the file.
const int kOrden[7] = {0, 1, 3, 2, 4, 5, 6};

constexpr size_t kMaxFichero = 1 << 20;

// Labels match word for word; a blank in a label matches any white space, also
// none.
// A damaged file read by the program that repairs it: not fatal.
struct Danado {
    std::string msg;
};

struct Lector {
    const std::string &t;
    const char *nombre;
    bool tolerante = false; // throws Danado instead of ending the program
    size_t p = 0;

    [[noreturn]] void falla(const char *que, const char *label) const {
        char msg[200];
        std::snprintf(msg, sizeof msg, "Error en el fichero %s: %s \"%s\".", nombre, que, label);
        if (tolerante) throw Danado{msg};
        GERROR(msg);
    }
    bool blanco(size_t i) const { return std::isspace(static_cast<unsigned char>(t[i])) != 0; }
    void salta() {
        while (p < t.size() && blanco(p)) p++;
    }
    void etiqueta(const char *label) {
        salta();
        for (const char *c = label; *c; c++) {
            if (*c == ' ') {
                salta();
                continue;
            }
            if (p >= t.size() || t[p] != *c) falla("se esperaba", label);
            p++;
        }
    }
    void palabra(const char *label, char *out, size_t size) {
        etiqueta(label);
        salta();
        size_t inicio = p;
        while (p < t.size() && !blanco(p)) p++;
        if (p == inicio) falla("falta el valor de", label);
        if (p - inicio >= size) falla("valor demasiado largo en", label);
        std::memcpy(out, t.data() + inicio, p - inicio);
        out[p - inicio] = 0;
    }
    int32_t numero(const char *label) {
        etiqueta(label);
        salta();
        bool negativo = false;
        if (p < t.size() && (t[p] == '-' || t[p] == '+')) negativo = t[p++] == '-';
        int64_t v = 0;
        size_t cifras = 0;
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) {
            v = v * 10 + (t[p++] - '0');
            cifras++;
            if (v > int64_t(INT32_MAX) + 1) falla("numero fuera de rango en", label);
        }
        if (cifras == 0) falla("se esperaba un numero tras", label);
        if (negativo) v = -v;
        if (v > INT32_MAX || v < INT32_MIN) falla("numero fuera de rango en", label);
        return int32_t(v);
    }
};

void lee_teclas(Lector &l, const char *jugador, int32_t *teclas) {
    for (int i = 0; i < 7; i++) {
        char label[32];
        std::snprintf(label, sizeof label, "%s%s", jugador, kTeclas[i]);
        teclas[kOrden[i]] = l.numero(label);
    }
}

int lee(const std::string &text, const char *name, bool tolerante) {
    Lector l{text, name, tolerante};
    char w[52];
    l.palabra("Video Mode:", w, sizeof w);
    if (std::strcmp(w, "x320x200x256") == 0)
        MODO = 0;
    else if (std::strcmp(w, "x640x480x256") == 0)
        MODO = 1;
    else
        return -1;
    l.palabra("Interlace:", w, sizeof w);
    INTERLACE = std::strcmp(w, "YES") == 0;
    l.palabra("AntiAliasing:", w, sizeof w);
    ANTIALIASING = std::strcmp(w, "YES") == 0;
    l.palabra("Sound:", w, sizeof w);
    TARGETSOUND = std::strcmp(w, "SB") == 0 ? 1 : std::strcmp(w, "GUS") == 0 ? 2 : 0;
    JOY_MAXUP = l.numero("JOY_MAXUP:");
    JOY_MAXDOWN = l.numero("JOY_MAXDOWN:");
    JOY_MAXLEFT = l.numero("JOY_MAXLEFT:");
    JOY_MAXRIGHT = l.numero("JOY_MAXRIGHT:");
    JOY_CENTROX = l.numero("JOY_CENTROX:");
    JOY_CENTROY = l.numero("JOY_CENTROY:");
    lee_teclas(l, "P1", TPlayer1);
    lee_teclas(l, "P2", TPlayer2);
    TeclasDefinidas = 1;
    return 0;
}

// Every choice the file sets, to go back to when it turns out damaged.
struct Elecciones {
    int16_t modo;
    uint8_t interlace, antialiasing, sound;
    int32_t joy[6];
    int32_t p1[7], p2[7];
};

Elecciones guarda() {
    Elecciones e{MODO, INTERLACE, ANTIALIASING, TARGETSOUND,
                 {JOY_MAXUP, JOY_MAXDOWN, JOY_MAXLEFT, JOY_MAXRIGHT, JOY_CENTROX, JOY_CENTROY},
                 {}, {}};
    std::memcpy(e.p1, TPlayer1, sizeof e.p1);
    std::memcpy(e.p2, TPlayer2, sizeof e.p2);
    return e;
}

void restaura(const Elecciones &e) {
    MODO = e.modo;
    INTERLACE = e.interlace;
    ANTIALIASING = e.antialiasing;
    TARGETSOUND = e.sound;
    JOY_MAXUP = e.joy[0], JOY_MAXDOWN = e.joy[1], JOY_MAXLEFT = e.joy[2];
    JOY_MAXRIGHT = e.joy[3], JOY_CENTROX = e.joy[4], JOY_CENTROY = e.joy[5];
    std::memcpy(TPlayer1, e.p1, sizeof e.p1);
    std::memcpy(TPlayer2, e.p2, sizeof e.p2);
}

} // namespace

int LeeConfiguracionDe(const std::string &text, const char *name) {
    return lee(text, name, false);
}

int LeeConfiguracion(const char *name) {
    const std::string path = files::settings_file(name);
    if (files::installed()) name = path.c_str(); // the player's copy or the default
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        TeclasDefinidas = 0;
        return 0;
    }
    std::string texto;
    char buf[4096];
    size_t n;
    while (texto.size() <= kMaxFichero && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        texto.append(buf, n);
    std::fclose(f);
    // This program is the one that repairs the file: a damaged one counts as
    // missing, so the keys are asked for again before the next save.
    const Elecciones antes = guarda();
    try {
        if (texto.size() > kMaxFichero) throw Danado{std::string(name) + " es demasiado grande."};
        return lee(texto, name, true);
    } catch (const Danado &d) {
        restaura(antes);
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
            std::fprintf(f, "P%d%s %d\r\n", j + 1, kTeclas[i], jugadores[j][kOrden[i]]);
    return files::new_file_commit(nf); // on failure the old file stays
}

} // namespace setup
