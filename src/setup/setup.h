// The setup program: a text-mode panel choosing the stage display mode,
// interlacing, antialiasing, the sound card, the joystick calibration and both
// players' keys, saved to "kivor.cfg".
#pragma once

#include <cstdint>
#include <string>

struct SAMPLE;

namespace setup {

// ---- Choices ----------------------------------------------------------------
extern int16_t MODO; // 0 = 320x200, 1 = 640x480
extern uint8_t INTERLACE;
extern uint8_t ANTIALIASING;
extern uint8_t TARGETSOUND; // 0 none, 1 Sound Blaster, 2 Gravis UltraSound
extern int32_t TPlayer1[7]; // up, down, left, right, fire, special fire, change special
extern int32_t TPlayer2[7];
extern uint8_t TeclasDefinidas;
extern SAMPLE *testsound;

// ---- Menus ------------------------------------------------------------------
extern char menus1[8][80];
extern char menu_sound[4][80];
extern char menu_anti[2][80];
extern char menu_inter[2][80];
extern char menu_modo[2][80];
extern uint8_t pos_menu1, pos_menu_sound, pos_menu_anti, pos_menu_inter, pos_menu_modo;

// Geometry of a panel: anchor column and row, width, number of items.
struct Panel {
    int16_t x;
    int16_t y;
    int16_t ancho;
    int16_t items;
};
extern Panel PanelPresentacion, PanelMenu1, PanelSound, PanelAnti, PanelInter, PanelModo,
    PanelEstado;

// ---- Program ----------------------------------------------------------------
// The whole program; returns the exit status.
int setup_main();
void pon_geometria();
void rellena_menus();
void cuadros();        // every panel frame with its title
void pinta_pantalla(); // the whole screen as at start
void estado();         // status panel
void menu1();          // main menu with its highlight
void rellena_menu1();
// The side panels' items; the highlight shows only on the panel in use.
extern const Panel *PanelEnUso;
void cfgmenu_sound();
void cfgmenu_anti();
void cfgmenu_inter();
void cfgmenu_modo();
void info_sound();
void info_antialiasing();
void info_interlace();
void info_modo();
void TesteaJoystick();
void DefineTeclas();
// Writes kivor.cfg; false, with errno set, when it could not (the old file stays).
bool save();
// One line at the foot of the screen telling that the save failed and why.
void aviso_guardado();
void fin_programa();
// The farewell line, naming the game as the player starts it: its installed
// name when installed.
std::string despedida();
// Stops the test sound, its mixing and the sound layer.
void para_sonido();
// Main loop until Salvar, Exit or Esc.
void bucle_principal();

// ---- kivor.cfg --------------------------------------------------------------
// Reads the choices from the file; a missing or damaged file keeps them and
// clears TeclasDefinidas (a damaged one is reported on standard error). Returns
// 0, or -1 when the video mode word is neither of the two (the caller ends the
// program with status 1).
int LeeConfiguracion(const char *name);
// The same over a text in memory, where malformed text is fatal, naming the file.
int LeeConfiguracionDe(const std::string &text, const char *name);

} // namespace setup
