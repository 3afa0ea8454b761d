#include "flow/main.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "flow/demo.h"
#include "flow/fases.h"
#include "flow/menus.h"
#include "flow/pantallas.h"
#include "game/globales.h"
#include "game/lluvia.h"
#include "game/player.h"
#include "graph/block.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "files/files.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "runtime/cfgscan.h"
#include "runtime/filepak.h"
#include "runtime/joystick.h"
#include "runtime/kivor.h"
#include "runtime/keyboard.h"
#include "runtime/memoria.h"
#include "runtime/raton.h"
#include "runtime/reloj.h"
#include "runtime/sound.h"

namespace {

// Closing the window ends the program as F12 does, keeping the options changed.
void CierraVentana() {
    SaveOptions("Options.cfg");
    plat::exit_program(255);
}

} // namespace

void LeeConfiguracion(const char *name) {
    const std::string path = files::settings_file(name);
    // Installed, the file may be the player's or the default: the message says which.
    CfgScan s("", files::installed() ? path.c_str() : name);
    // The game never writes this file: the setup program is the way to mend it.
    char hint[80];
    std::snprintf(hint, sizeof hint, "Ejecute %s para repararlo.",
                  files::installed() ? files::installed_name("setup") : "setup");
    s.set_hint(hint);
    if (!s.load(path.c_str())) GERROR("Falta el fichero de Configuracion.");
    LeeConfiguracionDe(s);
}

void LeeConfiguracionDe(CfgScan &s) {
    Kivor k;
    LeeKivor(s, &k, true);
    MODO_VIDEO_JUEGO = ModoKivor(k);
    INTERLACE = k.interlace;
    ANTIALIASING = k.antialiasing; // the sound layer finds the card itself
    int32_t *joy[6] = {&JOY_MAXUP,    &JOY_MAXDOWN, &JOY_MAXLEFT,
                       &JOY_MAXRIGHT, &JOY_CENTROX, &JOY_CENTROY};
    for (int i = 0; i < 6; i++) *joy[i] = k.joy[i];
    Player *players[2] = {&Player1, &Player2};
    for (int j = 0; j < 2; j++) {
        uint8_t **teclas[7] = {&players[j]->TeclaArriba,  &players[j]->TeclaAbajo,
                               &players[j]->TeclaDerecha, &players[j]->TeclaIzquierda,
                               &players[j]->TeclaDisparo, &players[j]->TeclaEspecial,
                               &players[j]->TeclaCambio};
        for (int i = 0; i < 7; i++) *teclas[i] = &RASTREO[k.teclas[j][i]];
    }
}

void LoadOptions(const char *name) {
    const std::string path = files::user_file(name);
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    // Far beyond the four lines of the file; what lies past it is not read.
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    CfgScan s(std::move(text), files::installed() ? path.c_str() : name);
    LoadOptionsDe(s);
}

// Read as far as the file is whole: a file cut short by a crash or garbled by
// hand leaves the rest of the options at their initial values, and the game
// starts all the same.
void LoadOptionsDe(CfgScan &s) {
    static const char *const kLineas[4] = {
        "Control Jugador 1:", "Control Jugador 2:", "Volumen Sonido:", "Volumen Musica:"};
    int32_t v[4];
    int n = 0;
    while (n < 4 && s.literal(kLineas[n]) && s.try_integer(&v[n])) n++;
    // Stored as read: a device other than 0-2 gives that player no control in a
    // stage and no marker in the options, and is written back unchanged.
    if (n > 0) PLAYER1_CONTROLS = v[0];
    if (n > 1) PLAYER2_CONTROLS = v[1];
    if (n > 2) CambiaVolumenSonido(static_cast<uint8_t>(v[2] & 0xFF));
    if (n > 3) CambiaVolumenMusica(static_cast<uint8_t>(v[3] & 0xFF));
    if (n < 4)
        std::fprintf(stderr,
                     "Aviso: el fichero %s esta incompleto o danado; desde \"%s\" se usan los "
                     "valores iniciales.\n",
                     s.file_name(), kLineas[n]);
}

void SaveOptions(const char *name) {
    files::NewFile nf;
    const std::string path = files::user_file(name);
    if (files::new_file_open(nf, path)) {
        FILE *f = nf.f;
        std::fprintf(f, "Control Jugador 1: %d\n", PLAYER1_CONTROLS);
        std::fprintf(f, "Control Jugador 2: %d\n", PLAYER2_CONTROLS);
        std::fprintf(f, "Volumen Sonido: %d\n", VOLUMEN_SONIDO);
        std::fprintf(f, "Volumen Musica: %d\n", VOLUMEN_MUSICA);
        if (files::new_file_commit(nf)) return;
    }
    // The old options stay; the game goes on.
    std::fprintf(stderr, "Aviso: no se puede guardar %s: %s.\n", path.c_str(),
                 files::reason(errno));
}

void gestiona_argumentos(int argc, char **argv) {
    SONIDO = 1;
    REAL_TIME = 1;
    const char *reproduce = nullptr;
    const char *graba = nullptr;
    const char *opcion_demo = nullptr; // the first of -record, -playdemo, -timedemo
    bool cronometrada = false;
    // The name after a demo option; missing or empty, it ends the program naming
    // the option. A second demo option would silently undo the first: refused.
    auto valor = [&](int &i, const char *opcion) {
        char msg[120];
        if (opcion_demo) {
            std::snprintf(msg, sizeof msg, "Las opciones %s y %s no se pueden usar juntas.",
                          opcion_demo, opcion);
            GERROR(msg);
        }
        opcion_demo = opcion;
        if (i + 1 >= argc || !argv[i + 1][0]) {
            std::snprintf(msg, sizeof msg, "Falta el nombre de la demo despues de %s.", opcion);
            GERROR(msg);
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (std::strcmp(a, "-nosound") == 0) {
            SONIDO = 0;
        } else if (std::strcmp(a, "-norealtime") == 0) {
            REAL_TIME = 0;
        } else if (std::strcmp(a, "-ParaTitos") == 0) {
            INVULNERABLE = 1;
        } else if (std::strcmp(a, "-fase") == 0) {
            if (i + 1 >= argc) GERROR("Falta el nombre de la fase despues de -fase.");
            const char *nombre = argv[++i];
            if (std::strlen(nombre) >= sizeof NOMBRE_FASE)
                GERROR("Nombre de fase demasiado largo (maximo 99 caracteres).");
            std::strcpy(NOMBRE_FASE, nombre);
        } else if (std::strcmp(a, "-record") == 0) {
            graba = valor(i, a);
        } else if (std::strcmp(a, "-playdemo") == 0 || std::strcmp(a, "-timedemo") == 0) {
            cronometrada = a[1] == 't';
            reproduce = valor(i, a);
        }
    }
    // After the walk: a timed demo switches sound and pacing off whatever stands
    // before it, and the demo's display mode counts before the ships are loaded.
    if (reproduce) DemoCargaReproduccion(reproduce, cronometrada);
    if (graba) {
        // Found out now, not after a whole stage played. Stage names are short;
        // one given with -fase counts as it is.
        CompruebaGrabacion(graba, std::max<size_t>(std::strlen(NOMBRE_FASE), 16));
        DemoGraba(graba);
    }
    plat::allow_vsync(REAL_TIME != 0); // an unpaced run never waits for the display
    plat::set_unpaced(REAL_TIME == 0);
}

void build_tablas() {
    for (int i = 0; i < 360; i++) {
        double x = i * (1.0 / 180) * 3.1415;
        isin[i] = static_cast<int16_t>(256 * std::sin(x));
        icos[i] = static_cast<int16_t>(256 * std::cos(x));
    }
}

void InitAll() {
    virtual_ = newblock(0, 0, XMAX - 1, YMAX - 1);
    abuf = block_pixels(virtual_);
    std::memset(abuf, 0, static_cast<size_t>(XMAX) * YMAX);
    PalRayoDestino = Lluvia.PalRayo; // the lightning palette of the shade file
    InitSombras("pal.pal");
    ms_define_window(0, 0, XMAX - 5, YMAX - 5);
    ReadJlf("");
    build_tablas();
    // The ships' pictures are loaded at the stages' scale.
    MODO = MODO_VIDEO_JUEGO;
    gestiona_modo_video();
    InitPlayer1(0);
    InitPlayer2(0);
    Player2.Vidas = 0; // out of the game until it joins
    InitLluvia();
    MODO = 0x101;
    gestiona_modo_video();
}

void ArrancaJuego(int argc, char **argv) {
    INVULNERABLE = 0;
    std::strcpy(NOMBRE_FASE, "FASE1");
    std::printf("\nEntering ZOLTAMIRES World...\n");
    std::fflush(stdout);
    plat::delay_ms(100);
    LeeConfiguracion("kivor.cfg");
    MODO = 0x101;
    if (!ActivaFilePak("ZOLTAM.PAK")) GERROR("Fallo al abrir FilePak.");
    gestiona_argumentos(argc, argv);
    plat::set_files_dir(files::user_folder()); // screenshots and the port's settings
    plat::load_port_settings();                // window, scaling, vsync: before the window opens
    gestiona_modo_video();
    SET_VESA();
    InitSound(SONIDO);
    InitAll();
    pCrearRastreo();
    InitClock();
    plat::set_quit_handler(CierraVentana);
    LoadOptions("Options.cfg");
}

void TerminaJuego() {
    plat::set_quit_handler(nullptr);
    CloseClock();
    pDestruirRastreo();
    CloseSound();
    vgatext();
    freeblock(virtual_);
    virtual_ = nullptr;
    abuf = nullptr;
    std::printf("Thanx for Playing ZOLTAMIRES.\n");
    std::fflush(stdout);
}

namespace {

void FinDemo() {
    if (uint32_t f = DemoDesincronia()) {
        char msg[60];
        std::snprintf(msg, sizeof msg, "Demo desincronizada en el frame %u", unsigned(f));
        GERROR(msg);
    }
    if (DemoCronometrada()) {
        uint32_t n = DemoFramesJugados();
        double t = DemoSegundos();
        std::printf("%u frames, %.3f s, %.1f frames/s\n", unsigned(n), t, t > 0 ? n / t : 0.0);
    }
    TerminaJuego();
}

} // namespace

int zoltam_main(int argc, char **argv) {
    ArrancaJuego(argc, argv);
    if (DemoModo() == ModoDemo::Reproduce) {
        // The demo's devices are not the player's: closing the window saves nothing.
        plat::set_quit_handler(nullptr);
        ReproduceDemo();
        FinDemo();
        return 0;
    }
    PonPresentacion();
    GestionaMenusInicio();
    SaveOptions("Options.cfg");
    PonCreditos();
    TerminaJuego();
    return 0;
}
