// The installer's state, start-up and shut-down.
#include "install/install.h"

#include <cstring>

#include "graph/font.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/filepak.h"
#include "runtime/keyboard.h"
#include "runtime/memoria.h"
#include "runtime/raton.h"

namespace install {

// Starts at 3, which is C:.
uint8_t drive_ins = 3;
uint8_t unidades[28];
int32_t disk_space = 0;
int32_t disk_required = 0;
// Starts at 1 rather than 0, until space_required sets it.
int32_t partes_porcent = 1;
uint8_t porcent_actual = 0;
int32_t total_bytes = 0;
// The directory name offered before the user types one.
char dir_ins[100] = "ZOLTAM";
char todo_path[100];
char fichero[113];
uint8_t cpy_buffer[kTamBuffer];
uint8_t espera = 0;
char texto_espera[100];
uint8_t copia_en_curso = 0;
uint8_t lee_fichero = 0;
uint8_t pedir_path = 0;
uint8_t salir_del_programa = 0;
int16_t boton_dw = kBotonNinguno;
int16_t cont_boton_dw = 0;
uint8_t medidor = 0;

uint8_t *fuego = nullptr;
Block *titulo = nullptr;
Block *puntero = nullptr;
uint8_t paleta[768];
FILE *lista = nullptr;
FILE *origen = nullptr;
FILE *destino = nullptr;
int16_t frames_fundido = 0;

// Later steps use earlier ones: the frame block exists before abuf points at its pixels and is
// cleared, and the palette is set only after both pictures have loaded it.
void inicia_install() {
    if (!ActivaFilePak(nullptr)) GERROR("Fallo al abrir FilePak.");
    MODO = MODO_320x200;
    gestiona_modo_video();
    SET_VESA();
    virtual_ = newblock(0, 0, int16_t(XMAX - 1), int16_t(YMAX - 1));
    abuf = block_pixels(virtual_);
    // A missing mouse stops the program.
    if (!m_init()) GERROR("Mouse not instaled.");
    ms_define_window(0, 0, int16_t(XMAX - 5), int16_t(YMAX - 5));
    plat::capture_pointer(true); // the installer is worked with the mouse
    ReadJlf("");                 // the built-in 8x8 font
    titulo = loadpcx("install.pcx", paleta);
    puntero = loadpcx_modos("fire.pcx", paleta);
    setpalette(0, 255, paleta);
    std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
    pCrearRastreo();
}

// Undoes inicia_install with the keyboard handler first and the frame block last. Every pointer is
// nulled, so pinta_fuego draws nothing afterwards.
void cierra_install() {
    pDestruirRastreo();
    freeblock(titulo);
    freeblock(puntero);
    titulo = puntero = nullptr;
    vgatext();
    freeblock(virtual_);
    virtual_ = nullptr;
    abuf = nullptr;
}

int install_main() {
    inicia_install();
    fire_demo();
    cierra_install();
    // The status is 0 whenever control comes back here.
    return 0;
}

} // namespace install
