// Typing the directory name: digits, capital letters and "\" for the key left of
// 1; each key acts once per press.
#include "install/install.h"

#include <cstring>

#include "runtime/keyboard.h"

namespace install {

namespace {

uint8_t antes[128]; // key states seen last frame

char caracter(int scan) {
    static const char *const filas[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const int inicio[] = {0x10, 0x1E, 0x2C};
    if (scan >= 0x02 && scan <= 0x0A) return char('1' + scan - 0x02);
    if (scan == 0x0B) return '0';
    if (scan == 0x29) return '\\';
    for (int f = 0; f < 3; f++) {
        const int n = int(std::strlen(filas[f]));
        if (scan >= inicio[f] && scan < inicio[f] + n) return filas[f][scan - inicio[f]];
    }
    return 0;
}

} // namespace

void empieza_teclado_path() {
    // keys already down when typing starts do not count
    std::memcpy(antes, RASTREO, sizeof antes);
    pedir_path = 1;
}

void gestion_teclado_path() {
    // The root "C:\" goes in front of the name and the whole must stay a DOS path.
    const size_t max = size_t(kMaxCamino) - 3;
    for (int k = 0; k < 128; k++) {
        const bool nueva = RASTREO[k] && !antes[k];
        antes[k] = RASTREO[k];
        if (!nueva) continue;
        size_t len = std::strlen(dir_ins);
        if (k == 0x0E) {
            if (len > 0) dir_ins[len - 1] = 0;
        } else if (k == 0x1C) {
            pedir_path = 0;
        } else if (k == 0x01) {
            salir_del_programa = 1;
        } else if (char c = caracter(k); c && len < max) {
            dir_ins[len] = c;
            dir_ins[len + 1] = 0;
        }
    }
}

} // namespace install
