// The panel over the fire: title, space figures, buttons, messages and the
// percentage bar. Text is the built-in 8x8 font in colour 228.
#include "install/install.h"

#include <cstring>

#include "graph/font.h"
#include "graph/graph.h"
#include "runtime/keyboard.h"

namespace install {

namespace {

constexpr uint8_t kTexto = 228;
constexpr uint8_t kClaro = 223;
constexpr uint8_t kOscuro = 213;
constexpr uint8_t kRelleno = 1; // a dark ember of the fire ramp

// The button whose id equals boton_dw swaps its light and dark edges, so it looks pressed in.
void boton(int16_t x, int16_t y, const char *text, int16_t id) {
    const bool pulsado = boton_dw == id;
    pinta_boton_menu(x, y, kRelleno, pulsado ? kOscuro : kClaro, pulsado ? kClaro : kOscuro, text,
                     kTexto);
}

} // namespace

// When fill is not 0, fills rows y1 to y2 - 1 between x1 and x2 - 1. The light top and left edges
// and the dark right and bottom edges are then drawn on the outer lines.
void cuadrado_normal(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill, uint8_t light,
                     uint8_t dark) {
    if (fill != 0 && x2 > x1)
        for (int16_t y = y1; y < y2; y++) line(x1, y, int16_t(x2 - 1), y, fill);
    line(x1, y1, x2, y1, light);
    line(x1, y1, x1, y2, light);
    line(x2, y1, x2, y2, dark);
    line(x1, y2, x2, y2, dark);
}

void pinta_boton_menu(int16_t x, int16_t y, uint8_t fill, uint8_t light, uint8_t dark,
                      const char *text, uint8_t colour) {
    // One character wider than the text: "Exit" gives (4 + 1) * 8 = 40 pixels.
    const int16_t w = int16_t((std::strlen(text) + 1) * 8);
    // Rows y to y + 15 are filled, the frame spans y to y + 16, and the text starts 5 pixels in.
    if (fill != 0)
        for (int16_t f = y; f <= y + 15; f++) line(x, f, int16_t(x + w), f, fill);
    cuadrado_normal(x, y, int16_t(x + w), int16_t(y + 16), 0, light, dark);
    DrawText(int16_t(x + 5), int16_t(y + 5), text, colour, 0);
}

void pinta_botones() {
    char texto[128];
    cuadrado_normal(0, 62, 240, 88, kRelleno, kClaro, kOscuro);
    std::snprintf(texto, sizeof texto, "Space Required: %ld KB", long(disk_required));
    DrawText(5, 66, texto, kTexto, 0);
    std::snprintf(texto, sizeof texto, "Space Free:     %ld KB", long(disk_space));
    DrawText(5, 77, texto, kTexto, 0);

    // drive_ins counts A: as 1, so 3 prints C.
    std::snprintf(texto, sizeof texto, "Drive   %c: ", 'A' + drive_ins - 1);
    // Ids 4, 5, 7 and 8 are the values boton_dw takes, and the matching button is drawn pressed.
    boton(0, 93, texto, 4);
    boton(0, 115, "Directory Name:", 5);
    // While the name is being typed, a trailing space widens the box by one cell to make room for
    // the cursor that pide_nombre draws.
    std::snprintf(texto, sizeof texto, "%s%s", dir_ins, pedir_path ? " " : "");
    pinta_boton_menu(139, 115, kRelleno, kClaro, kOscuro, texto, kTexto);
    boton(0, 172, "Begin Installation", 7);
    boton(246, 172, "Exit", 8);
}

void pide_nombre(const char *text, int size) {
    // medidor counts up to 50 and wraps to 0; the cursor shows on 26 to 50, about half of each
    // cycle.
    if (++medidor > 50) medidor = 0;
    if (medidor > 25) {
        const int len = int(strnlen(text, size_t(size)));
        // 144 is where the name text starts, box at 139 plus 5, so the cursor lands just after the
        // last character.
        DrawText(int16_t(8 * len + 144), 127, "_", kTexto, 0);
    }
}

void espera_enter(const char *text) {
    // Scan code 0x1C is Enter; while it is down, the wait ends.
    if (RASTREO[0x1C]) espera = 0;
    const int len = int(std::strlen(text));
    // Centred on the text width: with XMAX 320, 20 characters start at 80. Fill 0 leaves the fire
    // visible inside the frame.
    pinta_boton_menu(int16_t((XMAX - 8 * len) / 2), 142, 0, kClaro, kOscuro, text, kTexto);
    DrawText(70, 162, "Press Enter To Continue", kTexto, 0);
}

void porcentaje(int n) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "Percent %d%%", n);
    const int len = int(std::strlen(texto));
    DrawText(int16_t((XMAX - 8 * len) / 2), 145, texto, kTexto, 0);
    // The bar grows 2 pixels per percent from x 64: 50 reaches 164 and 100 reaches 264, just
    // inside the frame that runs from 63 to 265.
    for (int16_t y = 156; y <= 164; y++) line(64, y, int16_t(64 + 2 * n), y, kTexto);
    cuadrado_normal(63, 155, 265, 165, 0, kClaro, kOscuro);
}

} // namespace install
