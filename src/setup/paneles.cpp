// The panels of the text screen: grey frames with red titles around blue item
// areas, the status lines and the highlighted items.
#include "setup/setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "platform/platform.h"
#include "runtime/console.h"

namespace setup {

namespace {

// Console colour indices: blue fills item areas, red draws titles and the chosen item, grey fills
// frames, white draws item and status text.
constexpr int kAzul = 1, kRojo = 4, kGris = 7, kBlanco = 15;

// Frame of one panel. The title's row and column and the first item row are offsets from the panel
// anchor, so one table serves every geometry set by pon_geometria.
struct Marco {
    const Panel *p;
    const char *titulo;
    int fila_titulo; // relative to y
    int col_titulo;  // relative to x
    int primera;     // first item row, relative to y
};

// Texts in code page 437: 0xA2 is o acute, 0xA0 a acute.
const Marco kMarcos[] = {
    {&PanelPresentacion, nullptr, 0, 0, 0},
    {&PanelMenu1, "Panel Principal", -2, 7, 0},
    {&PanelSound, "Sonido", -2, 5, 0},
    {&PanelAnti, "Antialiasing", -2, -1, -1},
    {&PanelInter, "Interlace", -2, 1, -1},
    {&PanelModo,
     "Modo Gr\xA0"
     "fico",
     -2, 0, 0},
    {&PanelEstado, "Monitor de estado", -1, 4, 0},
};

// Paints the inclusive rectangle with spaces in colour fondo. Each row is an empty string padded
// to x2 - x1 + 1 columns, e.g. 4..25 gives 22 spaces.
void relleno(int x1, int y1, int x2, int y2, int fondo) {
    plat::con_textbackground(fondo);
    for (int y = y1; y <= y2; y++) {
        plat::con_gotoxy(x1, y);
        cprintff("%*s", x2 - x1 + 1, "");
    }
}

// For PanelSound {6,7,18,4} with title row -2, column 5 and first row 0: arriba = 5, items rows
// 7..10. Grey then covers columns 4..25 and rows 5..11, blue covers columns 6..23 and rows 7..10,
// and the title goes at column 11, row 5. A panel without a title gets its grey top one row above
// the anchor.
void marco(const Marco &m) {
    const Panel &p = *m.p;
    const int arriba = m.titulo ? p.y + m.fila_titulo : p.y - 1;
    const int primera = p.y + m.primera;
    const int ultima = primera + p.items - 1;
    relleno(p.x - 2, arriba, p.x + p.ancho + 1, ultima + 1, kGris);
    relleno(p.x, primera, p.x + p.ancho - 1, ultima, kAzul);
    if (m.titulo) {
        plat::con_textbackground(kGris);
        plat::con_textcolor(kRojo);
        plat::con_gotoxy(p.x + m.col_titulo, arriba);
        cprintff("%s", m.titulo);
    }
}

// Items one per row from the first row; the chosen one white on red.
void items(const Panel &p, int primera, char (*textos)[80], int elegido) {
    // The text colour is set once for all rows; only the background changes. An elegido of -1
    // matches no row, so nothing is highlighted.
    plat::con_textcolor(kBlanco);
    for (int i = 0; i < p.items; i++) {
        plat::con_textbackground(i == elegido ? kRojo : kAzul);
        plat::con_gotoxy(p.x, primera + i);
        cprintff("%s", textos[i]);
    }
}

// Each text is cut to 79 characters plus its terminator to fit the 80-byte rows.
void copia(char (*destino)[80], const char *const *textos, int n) {
    for (int i = 0; i < n; i++) std::snprintf(destino[i], 80, "%s", textos[i]);
}

} // namespace

// Fields are column, row, width and item count. kMarcos points at these panels and reads them only
// when drawing, so this must run before the first frame is drawn.
void pon_geometria() {
    PanelPresentacion = {4, 2, 74, 1};
    PanelMenu1 = {46, 17, 30, 8};
    PanelSound = {6, 7, 18, 4};
    PanelAnti = {46, 7, 11, 2};
    PanelInter = {46, 12, 11, 2};
    PanelModo = {65, 8, 12, 2};
    PanelEstado = {5, 17, 28, 7};
}

// Antialiasing and interlace share the texts: row 0 "Desactivado" and row 1 "Activado" match the
// values 0 and 1 that Enter stores from the highlighted row.
void rellena_menus() {
    static const char *const m1[8] = {
        "   Configuraci\xA2n de Sonido   ", "        Antialiasing         ",
        "         Interlace           ",    "    Cambiar Modo de Video    ",
        "      Centrar Joystick       ",    "       Definir Teclas        ",
        "          Salvar             ",    "           Exit              "};
    static const char *const ms[4] = {"  Sound Blaster  ", "Gravis UltraSound", "   Sin sonido    ",
                                      "  Autodetectar   "};
    static const char *const dos[2] = {"Desactivado", " Activado  "};
    static const char *const modos[2] = {"320x200x256", "640x480x256"};
    copia(menus1, m1, 8);
    copia(menu_sound, ms, 4);
    copia(menu_anti, dos, 2);
    copia(menu_inter, dos, 2);
    copia(menu_modo, modos, 2);
}

// Frames are drawn in table order, the presentation strip first and the status panel last.
void cuadros() {
    for (const Marco &m : kMarcos) marco(m);
}

// Lines go two columns in and from one row below the anchor. Each pair of texts is padded to the
// same width, so a shorter value overwrites the longer one left from before. A TARGETSOUND above 2
// shows as no sound.
void estado() {
    const Panel &p = PanelEstado;
    static const char *const sonidos[3] = {"Sin Sonido       ", "Sound Blaster    ",
                                           "Gravis UltraSound"};
    const char *lineas[4] = {MODO == 1 ? "Modo 640x480" : "Modo 320x200",
                             INTERLACE ? "Interlace Activado   " : "Interlace Desactivado",
                             ANTIALIASING ? "Antialiasing Activado   " : "Antialiasing Desactivado",
                             sonidos[TARGETSOUND <= 2 ? TARGETSOUND : 0]};
    plat::con_textcolor(kBlanco);
    plat::con_textbackground(kAzul);
    for (int i = 0; i < 4; i++) {
        plat::con_gotoxy(p.x + 2, p.y + 1 + i);
        cprintff("%s", lineas[i]);
    }
}

// The main menu always shows its highlight at pos_menu1, unlike the side panels.
void rellena_menu1() {
    items(PanelMenu1, PanelMenu1.y, menus1, pos_menu1);
}
// Called on every pass of the main loop, after the status panel.
void menu1() {
    rellena_menu1();
}
// Set by a submenu while it reads keys and null again when it leaves; null means the main menu has
// the keys.
const Panel *PanelEnUso = nullptr;

// A side panel shows its highlight only while its menu reads the keys, so that
// entering and leaving it shows where the keys go.
static int resalta(const Panel &p, uint8_t pos) {
    // -1 makes items() highlight no row.
    return PanelEnUso == &p ? pos : -1;
}
void cfgmenu_sound() {
    items(PanelSound, PanelSound.y, menu_sound, resalta(PanelSound, pos_menu_sound));
}
// These lists start one row above the anchor, matching the -1 first-row offset in their frames.
void cfgmenu_anti() {
    items(PanelAnti, PanelAnti.y - 1, menu_anti, resalta(PanelAnti, pos_menu_anti));
}
// Same one-row-up start as antialiasing.
void cfgmenu_inter() {
    items(PanelInter, PanelInter.y - 1, menu_inter, resalta(PanelInter, pos_menu_inter));
}
void cfgmenu_modo() {
    items(PanelModo, PanelModo.y, menu_modo, resalta(PanelModo, pos_menu_modo));
}

// Clears to blue over the full 80x25 window and draws frames and side lists. The main menu and
// status panel are not drawn here; the main loop draws them on its next pass.
void pinta_pantalla() {
    plat::con_window(1, 1, 80, 25);
    plat::con_textbackground(kAzul);
    plat::con_clrscr();
    cuadros();
    cfgmenu_sound();
    cfgmenu_anti();
    cfgmenu_inter();
    cfgmenu_modo();
    plat::con_textcolor(kBlanco);
    plat::con_textbackground(kAzul);
    plat::con_gotoxy(PanelPresentacion.x + 10, PanelPresentacion.y);
    cprintff("Zoltamires Setup by HALVERD.");
}

// errno is read first, before the later calls here can change it.
void aviso_guardado() {
    const int e = errno;
    // 80 columns plus the terminator; a longer message is cut short.
    char linea[81];
    std::snprintf(linea, sizeof linea, "No se puede guardar %s: %s.",
                  files::user_file("kivor.cfg").c_str(), files::reason(e));
    plat::con_window(1, 1, 80, 25);
    plat::con_gotoxy(1, 25);
    plat::con_textcolor(kBlanco);
    plat::con_textbackground(kRojo);
    cprintff("%-79s", linea); // the last cell would scroll the screen
}

} // namespace setup
