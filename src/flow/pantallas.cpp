/*
 * Shows the full-screen pictures outside the stages: the loading screen, the title slideshow, the
 * ending, game over and the scrolling credits. Each one loads a picture together with its palette,
 * draws it into the off-screen frame and presents it with copy_screen. The screens with music
 * start presenta.xm. On leaving, they fade out, blank the frame and stop the music, so the next
 * screen starts from black. Esc cuts the slideshow short and ends the credits; the ending and game
 * over cannot be cut.
 */
#include "flow/pantallas.h"

#include <cstring>

#include "game/globales.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/keyboard.h"
#include "runtime/sound.h"

namespace {

constexpr uint8_t KEY_ESC = 0x01;

// Loads a picture with its own palette, sets the palette, draws it and frees it.
void MuestraImagen(const char *name, uint8_t *paleta) {
    Block *b = loadpcx_modos(name, paleta);
    setpalette(0, 255, paleta);
    put_block(0, 0, b);
    freeblock(b);
}

void LimpiaPantalla() {
    // The size comes from virtual_, so the whole off-screen frame is cleared.
    std::memset(abuf, 0, static_cast<size_t>(get_x(virtual_)) * get_y(virtual_));
    copy_screen(virtual_);
}

// The ending and the game-over screen: five seconds that cannot be shortened.
void PantallaFija(const char *name) {
    uint8_t paleta[768];
    module = PlayMusic(".\\music\\presenta.xm");
    MuestraImagen(name, paleta);
    copy_screen(virtual_);
    plat::delay_ms(5000);
    fade_out(0, 255, 1, paleta);
    LimpiaPantalla();
    module = StopMusic(module);
}

} // namespace

// Rows stay within 24 characters so the credits font keeps them on screen.
const char Creditos[30][200] = {
    "CREDITOS",
    " ",
    "Programacion: el equipo",
    " ",
    "Prog. adicional: equipo",
    " ",
    "Graficos: el equipo",
    " ",
    "Colaboradores:",
    "Musica: el equipo",
    "Sonido: el equipo",
    "Fases: el equipo",
    "Pruebas: el equipo",
    " ",
    "Gracias por jugar a",
    "ZOLTAMIRES, de HALVERD.",
    " ",
    "Tus opiniones:",
    "mira el fichero README",
    "del proyecto.",
};

void PonPantallaLoading() {
    // Uses the shared palaux and does not fade. The picture stays until something else is drawn.
    Block *b = loadpcx_modos(".\\menus\\mcarga.pcx", palaux);
    setpalette(0, 255, palaux);
    put_block(0, 0, b);
    copy_screen(virtual_);
    freeblock(b);
}

void PonPresentacion() {
    static const char *const imagenes[] = {".\\menus\\pe.pcx", ".\\menus\\ppant0.pcx",
                                           ".\\menus\\ppant1.pcx", ".\\menus\\ppant2.pcx",
                                           ".\\menus\\ppant3.pcx"};
    uint8_t paleta[768] = {};
    module = PlayMusic(".\\music\\presenta.xm");
    bool esc = false;
    for (const char *name : imagenes) {
        MuestraImagen(name, paleta);
        copy_screen(virtual_);
        // Esc is polled every millisecond, up to 5000 per picture. Pressing it ends the whole
        // slideshow, not only the current picture.
        for (int ms = 0; ms < 5000 && !esc; ms++) {
            plat::delay_ms(1);
            esc = RASTREO[KEY_ESC] != 0;
        }
        if (esc) break;
    }
    fade_out(0, 255, 1, paleta);
    LimpiaPantalla();
    module = StopMusic(module);
}

void PonFinal() {
    PantallaFija(".\\menus\\ganas.pcx");
}

void PonMuerte() {
    PantallaFija(".\\menus\\gameove2.pcx");
}

void PonCreditos() {
    uint8_t paleta[768];
    // The text starts just below the screen and rises one pixel each frame.
    int16_t y0 = YMAX;
    plat::FrameSchedule ritmo(50.0, plat::now_ms()); // 20 lines a second
    module = PlayMusic(".\\music\\presenta.xm");
    Block *fondo = loadpcx_modos(".\\menus\\pe.pcx", paleta);
    setpalette(0, 255, paleta);
    ReadJlf("FUENTE.fnt");
    while (!RASTREO[KEY_ESC]) {
        put_block(0, 0, fondo);
        // Rows 0 to 22 are drawn, each one TextHeight + 5 pixels below the one before.
        for (int i = 0; i <= 22; i++) {
            // The font's height serves as the unit width when centring.
            int32_t len = static_cast<int32_t>(std::strlen(Creditos[i]));
            // For example, with TextHeight 16, "CREDITOS" (8 characters) starts at XMAX/2 - 64.
            int16_t x = static_cast<int16_t>(XMAX / 2 - (len * TextHeight) / 2);
            int16_t y = static_cast<int16_t>(y0 + i * (TextHeight + 5));
            DrawText(x, y, Creditos[i], 0, 0);
        }
        y0--;
        // After 2*YMAX frames the text restarts from the bottom. With YMAX 480 that is 960 frames,
        // or 48 seconds.
        if (y0 == -YMAX) y0 = YMAX;
        plat::pace_frame(ritmo);
        copy_screen(virtual_);
    }
    fade_out(0, 255, 1, paleta);
    LimpiaPantalla();
    freeblock(fondo);
    module = StopMusic(module);
}
