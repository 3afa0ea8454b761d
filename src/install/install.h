// The installer: copies the files named in "install.scr" from the current
// directory to a directory chosen on one of the drives, over an animated fire in
// the 320x200 mode, driven with the mouse.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct Block;

namespace install {

constexpr int kTamBuffer = 10000; // bytes copied per frame
constexpr int kMaxNombre = 112;   // longest name in the list
constexpr int kMaxCamino = 99;    // longest DOS path
constexpr int kAnchoFuego = 80;   // heat buffer, cells of 4x4 pixels
constexpr int kAltoFuego = 56;
constexpr int kBotonNinguno = 100; // boton_dw when no button is shown pressed
constexpr const char *kLista = "install.scr";
constexpr const char *kFinLista = "*final_ficheros*";

// ---- Program state --------------------------------------------------------
extern uint8_t drive_ins;      // 3 = C: ... 26 = Z:
extern uint8_t unidades[28];   // 1: the drive answered at start
extern int32_t disk_space;     // KB free on the chosen drive
extern int32_t disk_required;  // KB the listed files need
extern int32_t partes_porcent; // KB per percent
extern uint8_t porcent_actual; // percentage shown
extern int32_t total_bytes;    // bytes copied not yet counted in the percentage
extern char dir_ins[100];      // directory typed by the user
extern char todo_path[100];    // destination root, e.g. C:\ZOLTAM
extern char fichero[113];      // current name from the list
extern uint8_t cpy_buffer[kTamBuffer];
extern uint8_t espera; // a message waits for Enter
extern char texto_espera[100];
extern uint8_t copia_en_curso;
extern uint8_t lee_fichero; // the next frame takes the next name
extern uint8_t pedir_path;  // the directory name is being typed
extern uint8_t salir_del_programa;
extern int16_t boton_dw;      // button shown pressed: 4, 5, 7, 8 or 100
extern int16_t cont_boton_dw; // frames it stays pressed
extern uint8_t medidor;       // blink counter of the text cursor

extern uint8_t *fuego;      // heat buffer, kAltoFuego rows of kAnchoFuego
extern Block *titulo;       // "install.pcx"
extern Block *puntero;      // "fire.pcx", the mouse pointer
extern uint8_t paleta[768]; // palette of the pictures
extern FILE *lista;         // "install.scr" while installing
extern FILE *origen;        // file being copied
extern FILE *destino;
extern int16_t frames_fundido; // frames of the fade-out so far

// ---- Program ----------------------------------------------------------------
// Start-up, fire_demo and shut-down; returns the exit status.
int install_main();
// Start-up: plain files, 320x200, mouse, pictures and palette, keyboard handler.
void inicia_install();
// Shut-down: keyboard handler off, pictures freed, back to text mode.
void cierra_install();
// Start-up steps of the loop: heat buffer, drives, required space, name.
void inicia_fire_demo();
// One frame; false once the fade-out has ended.
bool frame_fire_demo();
void termina_fire_demo();
void fire_demo();

// ---- Fire -----------------------------------------------------------------
void calcula_fuego(); // one cooling and spreading step
void siembra_fuego(); // new bottom rows of 0 and 192
void pinta_fuego();   // rows 0-49 into the frame

// ---- Drives ---------------------------------------------------------------
void crea_vector_unidades();
void cambia_letra_drive();
void retrasa_letra_drive();

// ---- The list ---------------------------------------------------------------
// Reads the next word of the list into out (kMaxNombre + 1 bytes); false at the
// end of the file. A longer word is fatal.
bool lee_palabra(FILE *f, char *out);
// A name that could write outside the destination (absolute, drive letter, a ".."
// component) or is empty; the reason, or null when the name is safe.
const char *nombre_inseguro(const char *name);
// Checks the whole list (end marker, lengths, safe names) and sums the space.
void space_required();
// The file a listed name is copied from: the medium's, or for the programs of an
// installed set, the installed programs under their own names.
std::string origen_de(const char *name);
// Destination file and the directory to create first (empty when none) of a
// listed name under todo_path, as DOS paths; false when either is longer than
// kMaxCamino.
bool destino_de(const char *name, char *dest, char *dir);

// ---- Installation ---------------------------------------------------------
void inicia_instalacion();
// Creates the directory; build: when set, builds todo_path from drive and name
// first and reports failures on screen. Returns 0 created, 1 already there,
// 2 failed.
int crea_directorio(char *path, int build);
int crea_camino(const char *path);
void init_copia();
void continua_copia();
void ini_copy_file(const char *name);
void copy_file();
void abandona_copia(); // drops the file being copied, leaving no part of it
void actualiza_porcentaje();

// ---- Panel ------------------------------------------------------------------
void pinta_botones();
void pinta_boton_menu(int16_t x, int16_t y, uint8_t fill, uint8_t light, uint8_t dark,
                      const char *text, uint8_t colour);
void cuadrado_normal(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill, uint8_t light,
                     uint8_t dark);
void empieza_teclado_path(); // pedir_path = 1
void gestion_teclado_path();
void pide_nombre(const char *text, int size);
void espera_enter(const char *text);
void porcentaje(int n);
void muestra_mensaje(const char *text); // puts up a message for espera_enter

} // namespace install
