// The setup program's state, start and end.
#include "setup/setup.h"

#include <cstdio>
#include <string>

#include "files/files.h"

#include "platform/platform.h"
#include "runtime/console.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

namespace setup {

int16_t MODO = 0;
uint8_t INTERLACE = 0;
uint8_t ANTIALIASING = 0;
uint8_t TARGETSOUND = 0;
int32_t TPlayer1[7];
int32_t TPlayer2[7];
// Zero makes save() ask for both players' keys before writing.
uint8_t TeclasDefinidas = 0;
// Freed and cleared again by autodetecta and para_sonido.
SAMPLE *testsound = nullptr;

// Item texts filled by rellena_menus, one 80-byte row per item.
char menus1[8][80];
char menu_sound[4][80];
char menu_anti[2][80];
char menu_inter[2][80];
char menu_modo[2][80];
uint8_t pos_menu1 = 0, pos_menu_sound = 0, pos_menu_anti = 0, pos_menu_inter = 0, pos_menu_modo = 0;

Panel PanelPresentacion, PanelMenu1, PanelSound, PanelAnti, PanelInter, PanelModo, PanelEstado;

namespace {

// Starting values. A missing or damaged kivor.cfg leaves them in place, with keys marked
// undefined.
void valores_iniciales() {
    MODO = 0;
    INTERLACE = ANTIALIASING = TARGETSOUND = 0;
    for (int i = 0; i < 7; i++) TPlayer1[i] = TPlayer2[i] = 0;
    TeclasDefinidas = 0;
    pos_menu1 = pos_menu_sound = pos_menu_anti = pos_menu_inter = pos_menu_modo = 0;
}

} // namespace

// When installed, names the game by its installed name; otherwise by ZOLTAM.EXE.
std::string despedida() {
    const char *juego = files::installed() ? files::installed_name("ZOLTAM") : "ZOLTAM.EXE";
    return std::string("Ejecutar ") + juego + " para empezar a jugar.";
}

void fin_programa() {
    plat::con_window(1, 1, 80, 25);
    plat::con_textcolor(7);
    plat::con_textbackground(0);
    plat::con_clrscr();
    plat::con_setcursortype(2);
    para_sonido();
    plat::con_gotoxy(1, 1);
    cprintff("%s", despedida().c_str());
}

// Panel geometry and menu texts are set before the configuration is read. The screen is painted
// only after that read, so it shows the loaded values. An unknown video mode word ends the program
// with status 1 before anything is drawn.
int setup_main() {
    valores_iniciales();
    pon_geometria();
    if (!ActivaFilePak(nullptr)) GERROR("Fallo al abrir FilePak.");
    plat::con_open();
    plat::con_setcursortype(0);
    rellena_menus();
    if (LeeConfiguracion("kivor.cfg") < 0) plat::exit_program(1);
    pinta_pantalla();
    bucle_principal();
    fin_programa();
    // The console window goes with the program: the line stays on the terminal.
    plat::close_display();
    std::printf("%s\n", despedida().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace setup
