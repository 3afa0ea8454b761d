// The installer's main loop: fire, input or one copy step, panel, presentation
// and, when leaving, the fade-out.
#include "install/install.h"

#include <cstring>

#include "graph/graph.h"
#include "platform/drives.h"
#include "platform/platform.h"
#include "runtime/keyboard.h"
#include "runtime/memoria.h"
#include "runtime/raton.h"

namespace install {

namespace {

constexpr double kPeriodo = 1000.0 / 45; // at most 45 frames a second, evenly spaced
// inicia_fire_demo restarts it from the current time, so its spacing counts from the start of the
// demo.
plat::FrameSchedule ritmo(kPeriodo, 0);

// Sets the button shown pressed and for how many frames; frame_fire_demo counts the frames down
// and clears the button at 0.
void pulsa(int16_t id, int16_t frames) {
    boton_dw = id;
    cont_boton_dw = frames;
}

void gestiona_raton(int16_t x, int16_t y, int16_t botones) {
    const bool izq = botones & 1, der = botones & 2;
    // The tests run in order and the first hit wins. The drive box answers either button (right
    // calls retrasa_letra_drive, left calls cambia_letra_drive); the other boxes answer only the
    // left button.
    if ((izq || der) && x > 0 && x < 96 && y > 93 && y < 108) {
        if (der)
            retrasa_letra_drive();
        else
            cambia_letra_drive();
        pulsa(4, 4);
        m_espera(0, 1);
    } else if (izq && x > 0 && x < 128 && y > 115 && y < 131) {
        if (!pedir_path) empieza_teclado_path();
        pulsa(5, 5);
    } else if (izq && x > 0 && x < 137 && y > 172 && y < 187) {
        inicia_instalacion();
        pulsa(7, 5);
        plat::delay_ms(50);
    } else if (izq && x > 246 && x < 285 && y > 172 && y < 187) {
        salir_del_programa = 1;
        pulsa(8, 5);
        plat::delay_ms(50);
    }
}

} // namespace

void inicia_fire_demo() {
    // The fire buffer is allocated on the first call only and cleared on every call.
    if (!fuego) fuego = static_cast<uint8_t *>(emalloc(kAltoFuego * kAnchoFuego));
    std::memset(fuego, 0, kAltoFuego * kAnchoFuego);
    salir_del_programa = 0;
    espera = copia_en_curso = lee_fichero = pedir_path = 0;
    boton_dw = kBotonNinguno;
    cont_boton_dw = 0;
    medidor = 0;
    frames_fundido = 0;
    porcent_actual = 0;
    total_bytes = 0;
    crea_vector_unidades();
    bool alguna = false;
    // It is fatal when no drive from kPrimeraUnidad to kUltimaUnidad is marked in unidades.
    for (int d = plat::kPrimeraUnidad; d <= plat::kUltimaUnidad; d++) alguna |= unidades[d] != 0;
    if (!alguna) GERROR("No drive available for the installation.");
    drive_ins = plat::kPrimeraUnidad;
    disk_space = 0;
    if (unidades[drive_ins]) {
        int32_t kb;
        if (plat::drive_free_kb(drive_ins, &kb)) disk_space = kb;
    } else {
        cambia_letra_drive(); // C: does not answer: the first drive that does
    }
    space_required();
    std::strcpy(dir_ins, "ZOLTAM");
    ritmo = plat::FrameSchedule(kPeriodo, plat::now_ms());
}

bool frame_fire_demo() {
    int16_t x = 0, y = 0;
    const int16_t botones = m_getpos(&x, &y);

    calcula_fuego();
    siembra_fuego();
    pinta_fuego();

    // Input is handled only when idle; a pending message comes before a copy step, and the copy
    // moves one step per frame.
    if (!espera && !copia_en_curso) {
        gestiona_raton(x, y, botones);
        if (pedir_path) {
            gestion_teclado_path();
            pide_nombre(dir_ins, sizeof dir_ins);
        }
    } else if (espera) {
        espera_enter(texto_espera);
    } else {
        actualiza_porcentaje();
        porcentaje(porcent_actual);
        // When lee_fichero is set, the current file is done and the next name is read.
        if (lee_fichero)
            continua_copia();
        else
            copy_file();
    }

    // After 50 exit-fade frames the title, buttons and pointer are no longer drawn, and the button
    // counter stops.
    if (frames_fundido < 50) {
        if (titulo) put_block0(100, 0, titulo);
        pinta_botones();
        if (puntero) put_block0(x, y, puntero);
        if (cont_boton_dw > 0) cont_boton_dw--;
        if (cont_boton_dw == 0) boton_dw = kBotonNinguno;
    }

    plat::pace_frame(ritmo); // shown when due
    copy_screen(virtual_);

    if (RASTREO[0x01]) salir_del_programa = 1;

    // The exit takes 128 frames: 64 one-level steps fade entries 192-255, then 64 more fade 0-192,
    // so components up to 63 reach 0 before false is returned.
    if (salir_del_programa) {
        if (frames_fundido >= 128) return false;
        if (frames_fundido < 64)
            fade_out1(192, 255, 0, paleta);
        else
            fade_out1(0, 192, 0, paleta);
        frames_fundido++;
    }

    return true;
}

void termina_fire_demo() {
    if (lista) std::fclose(lista);
    lista = nullptr;
    abandona_copia(); // a copy cut short leaves no file behind
    if (fuego) efree(fuego);
    fuego = nullptr;
}

void fire_demo() {
    inicia_fire_demo();
    // Frames run until frame_fire_demo returns false, which happens only at the end of the
    // 128-frame exit fade.
    while (frame_fire_demo()) {
    }
    termina_fire_demo();
}

} // namespace install
