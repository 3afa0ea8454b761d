// The setup program run headless: keys injected while its own loops run, read
// back from the text screen and from the kivor.cfg it writes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/files.h"
#include "flow/main.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/joystick.h"
#include "runtime/keyboard.h"
#include "setup/setup.h"
#include "support/detener.h"
#include "support/fatal.h"
#include "support/limite_fichero.h"

namespace fs = std::filesystem;

namespace {

std::string fila(int y) {
    std::string s;
    for (int x = 1; x <= 80; x++) s += char(plat::con_cell(x, y) & 0xFF);
    return s;
}

bool en_pantalla(const char *texto) {
    for (int y = 1; y <= 25; y++)
        if (fila(y).find(texto) != std::string::npos) return true;
    return false;
}

// A script run from the pump hook: each step waits for its text on the screen
// (none: at once), then taps, presses or releases a key, or saves a screenshot.
enum Accion { TAP, PRESS, RELEASE, FOTO, INSTANTANEA, LIBERA };
struct Paso {
    const char *texto;
    Accion accion;
    uint8_t scan = 0;
    bool ext = false;
};

std::vector<Paso> guion;
size_t paso;
int soltar = -1; // key of the last tap, released 60 ms later as a finger would
bool soltar_ext;
uint32_t pulsada;
std::string foto;
// The whole text screen at each INSTANTANEA step, also saved as
// setup_pantalla_<n>.png in the build folder to be looked at.
std::vector<std::vector<uint16_t>> instantaneas;
// What a LIBERA step does (a full disk making room, say).
std::function<void()> libera;

void interpreta() {
    if (soltar >= 0) {
        if (plat::ticks_ms() - pulsada < 60) return;
        plat::test::release_key(uint8_t(soltar), soltar_ext);
        soltar = -1;
        return;
    }
    if (paso >= guion.size()) return;
    const Paso &p = guion[paso];
    if (p.texto && !en_pantalla(p.texto)) return;
    paso++;
    switch (p.accion) {
    case TAP:
        plat::test::press_key(p.scan, p.ext);
        soltar = p.scan;
        soltar_ext = p.ext;
        pulsada = plat::ticks_ms();
        break;
    case PRESS:
        plat::test::press_key(p.scan, p.ext);
        break;
    case RELEASE:
        plat::test::release_key(p.scan, p.ext);
        break;
    case FOTO:
        plat::test::save_png(foto.c_str());
        break;
    case LIBERA:
        if (libera) libera();
        break;
    case INSTANTANEA: {
        std::vector<uint16_t> celdas;
        for (int y = 1; y <= 25; y++)
            for (int x = 1; x <= 80; x++) celdas.push_back(plat::con_cell(x, y));
        instantaneas.push_back(celdas);
        std::string png = std::string(ZOLTAM_BINARY_DIR) + "/setup_pantalla_" +
                          std::to_string(instantaneas.size()) + ".png";
        plat::test::save_png(png.c_str());
        break;
    }
    }
}

const Paso kAbajo{nullptr, TAP, 0x50, true};
const Paso kArriba{nullptr, TAP, 0x48, true};
const Paso kEnter{nullptr, TAP, 0x1C};
const Paso kEsc{nullptr, TAP, 0x01};

std::string lee(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

const char *const kCfg = "Video Mode: x640x480x256\n"
                         "Interlace: NO\nAntiAliasing: NO\nSound: NO\n"
                         "JOY_MAXUP: 11\nJOY_MAXDOWN: 22\nJOY_MAXLEFT: 33\nJOY_MAXRIGHT: 44\n"
                         "JOY_CENTROX: 55\nJOY_CENTROY: 66\n"
                         "P1UP: 72\nP1DOWN: 80\nP1RIGHT: 77\nP1LEFT: 75\nP1FIRE: 29\n"
                         "P1FIRESPECIAL: 56\nP1CHANGESPECIAL: 57\n"
                         "P2UP: 17\nP2DOWN: 31\nP2RIGHT: 32\nP2LEFT: 30\nP2FIRE: 16\n"
                         "P2FIRESPECIAL: 18\nP2CHANGESPECIAL: 19\n";

class Setup : public ::testing::Test {
  protected:
    fs::path dir;
    std::string anterior;
    void SetUp() override {
        char plantilla[] = "/tmp/zsetupXXXXXX";
        dir = mkdtemp(plantilla);
        anterior = fs::current_path();
        fs::current_path(dir);
        std::memset(RASTREO, 0, sizeof RASTREO);
        guion.clear();
        instantaneas.clear();
        paso = 0;
        soltar = -1;
    }
    void TearDown() override {
        plat::test::set_pump_hook(nullptr);
        fs::current_path(anterior);
        fs::remove_all(dir);
    }
    void ejecuta(std::vector<Paso> pasos) {
        guion = std::move(pasos);
        plat::test::set_pump_hook(interpreta);
        EXPECT_EQ(setup::setup_main(), 0);
        plat::test::set_pump_hook(nullptr);
        EXPECT_EQ(paso, guion.size()) << "script stopped early";
    }
};

// Without kivor.cfg, Salvar defines both players' keys first. A key still held
// after the up, right, fire and change prompts does not count again; one held
// after the down, left and special prompts is taken at once for the next one.
TEST_F(Setup, SaveWithoutConfigurationDefinesBothPlayersKeysThenWrites) {
    ejecuta({
        kArriba,
        kArriba,
        kEnter,                              // Up twice from the first item wraps to Salvar
        {"Pulsa Arriba.", PRESS, 0x1E},      // A held on
        {"Pulsa Abajo.", PRESS, 0x1F},       // cleared, so A is not taken; S held on
        {"Pulsa Izquierda.", RELEASE, 0x1E}, // S was taken for right at once
        {nullptr, RELEASE, 0x1F},
        {nullptr, TAP, 0x20},
        {"Pulsa Disparo.", TAP, 0x1D},
        {"Pulsa Disparo Especial.", PRESS, 0x38}, // held: also the change key
        {"JUGADOR 2", RELEASE, 0x38},
        {nullptr, TAP, 0x48},
        {"Pulsa Abajo.", TAP, 0x50},
        {"Pulsa Derecha.", TAP, 0x4D},
        {"Pulsa Izquierda.", TAP, 0x4B},
        {"Pulsa Disparo.", TAP, 0x52},
        {"Pulsa Disparo Especial.", TAP, 0x53},
        {"Pulsa Cambio Disparo Especial.", TAP, 0x47},
    });
    const std::string esperado = "Video Mode: x320x200x256\r\n"
                                 "Interlace: NO\r\nAntiAliasing: NO\r\nSound: NO\r\n"
                                 "JOY_MAXUP: 0\r\nJOY_MAXDOWN: 0\r\nJOY_MAXLEFT: 0\r\n"
                                 "JOY_MAXRIGHT: 0\r\nJOY_CENTROX: 0\r\nJOY_CENTROY: 0\r\n"
                                 "P1UP: 30\r\nP1DOWN: 31\r\nP1RIGHT: 31\r\nP1LEFT: 32\r\n"
                                 "P1FIRE: 29\r\nP1FIRESPECIAL: 56\r\nP1CHANGESPECIAL: 56\r\n"
                                 "P2UP: 72\r\nP2DOWN: 80\r\nP2RIGHT: 77\r\nP2LEFT: 75\r\n"
                                 "P2FIRE: 82\r\nP2FIRESPECIAL: 83\r\nP2CHANGESPECIAL: 71\r\n";
    EXPECT_EQ(lee(dir / "kivor.cfg"), esperado);

    // the game reads what was saved
    LeeConfiguracion("kivor.cfg");
    EXPECT_EQ(MODO_VIDEO_JUEGO, 0x13);
    EXPECT_EQ(Player1.TeclaArriba, &RASTREO[0x1E]);
    EXPECT_EQ(Player1.TeclaDerecha, &RASTREO[0x1F]);
    EXPECT_EQ(Player1.TeclaIzquierda, &RASTREO[0x20]);
    EXPECT_EQ(Player1.TeclaCambio, &RASTREO[0x38]);
    EXPECT_EQ(Player2.TeclaAbajo, &RASTREO[0x50]);
    EXPECT_EQ(Player2.TeclaCambio, &RASTREO[0x47]);
}

TEST_F(Setup, ChoicesAreShownAndSavedOverAnExistingConfiguration) {
    std::ofstream(dir / "kivor.cfg") << kCfg;
    foto = std::string(ZOLTAM_BINARY_DIR) + "/setup_panel.png";
    ejecuta({
        {"Panel Principal", FOTO},
        kEnter,
        kAbajo,
        kEnter,
        kEsc, // sound: Gravis UltraSound
        kAbajo,
        kEnter,
        kAbajo,
        kEnter, // antialiasing on
        kAbajo,
        kEnter,
        kAbajo,
        kEnter, // interlace on
        kAbajo,
        kEnter,
        kEnter,                                 // mode: 640x480 to 320x200
        {"Gravis UltraSound", TAP, 0x50, true}, // the status panel shows it
        {"Interlace Activado", TAP, 0x50, true},
        {"Antialiasing Activado", TAP, 0x50, true},
        {"Modo 320x200", TAP, 0x1C}, // Salvar
    });
    std::string s = lee(dir / "kivor.cfg");
    EXPECT_EQ(s.substr(0, s.find("JOY")), "Video Mode: x320x200x256\r\nInterlace: YES\r\n"
                                          "AntiAliasing: YES\r\nSound: GUS\r\n");
    EXPECT_NE(s.find("JOY_CENTROY: 66\r\nP1UP: 72\r\nP1DOWN: 80\r\nP1RIGHT: 77\r\nP1LEFT: 75\r\n"),
              std::string::npos);
    EXPECT_NE(s.find("P2CHANGESPECIAL: 19\r\n"), std::string::npos);

    LeeConfiguracion("kivor.cfg");
    EXPECT_EQ(INTERLACE, 1);
    EXPECT_EQ(ANTIALIASING, 1);
    EXPECT_EQ(JOY_MAXRIGHT, 44);
    EXPECT_EQ(Player2.TeclaIzquierda, &RASTREO[30]);
}

// Autodetectar keeps what InitSound(1) found: a card is saved as Sound Blaster,
// none as no sound.
TEST_F(Setup, AutodetectedSoundIsSaved) {
    std::ofstream(dir / "kivor.cfg") << kCfg;
    guion = {kEnter, kArriba, kEnter, kEsc, kArriba, kArriba, kEnter};
    plat::test::set_pump_hook(interpreta);
    setup::setup_main();
    plat::test::set_pump_hook(nullptr);
    ASSERT_EQ(paso, guion.size());
    const std::string s = lee(dir / "kivor.cfg");
    if (setup::TARGETSOUND == 1)
        EXPECT_NE(s.find("Sound: SB\r\n"), std::string::npos);
    else
        EXPECT_NE(s.find("Sound: NO\r\n"), std::string::npos);
    EXPECT_LE(setup::TARGETSOUND, 1);
}

TEST_F(Setup, ExitEscAndTheJoystickScreensLeaveTheFileUntouched) {
    const std::vector<std::vector<Paso>> salidas = {
        {kArriba, kEnter}, // Up from the first item wraps to Exit
        {kAbajo, kAbajo, kEnter, kAbajo, kEnter, kEsc},
        // calibration and test, both left with Esc, then back to the panel
        {kAbajo,
         kAbajo,
         kAbajo,
         kAbajo,
         kEnter,
         {"esquina Superior", TAP, 0x01},
         {"PRUEBA DE JOYSTICK", TAP, 0x01},
         {"Panel Principal", TAP, 0x01}},
    };
    for (const auto &pasos : salidas) {
        std::ofstream(dir / "kivor.cfg") << kCfg;
        paso = 0;
        ejecuta(pasos);
        EXPECT_EQ(lee(dir / "kivor.cfg"), kCfg);
        EXPECT_EQ(JOY_MAXUP, 11); // the calibration in force stays
    }
}

TEST_F(Setup, UnknownVideoModeEndsWithStatusOneAndNoMessage) {
    std::string cfg = kCfg;
    cfg.replace(cfg.find("x640x480x256"), 12, "x1024x768x256");
    std::ofstream(dir / "kivor.cfg") << cfg;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(setup::setup_main(), ::testing::ExitedWithCode(1), "^$");
    EXPECT_EQ(lee(dir / "kivor.cfg"), cfg);
}

// This program is the one that mends the file: a damaged one counts as missing,
// with a warning, and the keys are asked for again before the next save.
TEST_F(Setup, DamagedConfigurationStartsWithTheDefaults) {
    JOY_MAXUP = 0; // the program's start value, whatever a test before read
    const std::string cfg = kCfg;
    const std::string danados[] = {
        cfg.substr(0, cfg.size() / 2),
        "Video Mode: x640x480x256\nInterlace: NO\n\x01\xff",
        std::string(cfg).replace(cfg.find("P1UP: 72"), 8, "P1UP: x"),
        std::string(2 << 20, 'V'),
    };
    for (const std::string &d : danados) {
        std::ofstream(dir / "kivor.cfg", std::ios::binary) << d;
        paso = 0;
        testing::internal::CaptureStderr();
        ejecuta({{"Panel Principal", TAP, 0x48, true}, kEnter}); // Exit
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("Aviso: ", 0), 0u) << err;
        EXPECT_NE(err.find("kivor.cfg"), std::string::npos) << err;
        EXPECT_EQ(setup::TeclasDefinidas, 0);
        EXPECT_EQ(setup::MODO, 0);
        EXPECT_EQ(JOY_MAXUP, 0); // not the 11 read before the damage
        EXPECT_EQ(setup::TPlayer1[0], 0);
        EXPECT_EQ(lee(dir / "kivor.cfg"), d);
    }
    std::filesystem::remove(dir / "kivor.cfg");
    std::filesystem::create_directory(dir / "kivor.cfg");
    testing::internal::CaptureStderr();
    EXPECT_EQ(setup::LeeConfiguracion("kivor.cfg"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Aviso: Error en el fichero kivor.cfg: es un directorio, no un fichero. Se empieza "
              "con los valores iniciales.\n");
    EXPECT_EQ(setup::TeclasDefinidas, 0);
    std::filesystem::remove(dir / "kivor.cfg");
}

// A save the disk refuses is shown on the screen, naming the file and the
// reason; the choices stay, and Salvar again, once there is room, writes them.
TEST_F(Setup, FailedSaveIsShownAndCanBeRetried) {
    std::ofstream(dir / "kivor.cfg") << kCfg;
    std::optional<LimiteFichero> lleno(std::in_place, 100);
    libera = [&] { lleno.reset(); };
    ejecuta({
        {"Panel Principal", TAP, 0x48, true},
        kArriba,
        kEnter, // Salvar: the disk is full
        {"No se puede guardar kivor.cfg: fichero demasiado grande.", LIBERA},
        {nullptr, INSTANTANEA},
        kEnter, // Salvar again
    });
    EXPECT_EQ(lee(dir / "kivor.cfg").substr(0, 26), "Video Mode: x640x480x256\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    libera = nullptr;
}

TEST_F(Setup, FarewellNamesTheGameAsInstalled) {
    EXPECT_EQ(setup::despedida(), "Ejecutar ZOLTAM.EXE para empezar a jugar.");
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/zoltamires");
    std::ofstream(dir / "usr/share/zoltamires/ZOLTAM.PAK") << "x";
    fs::create_directories(dir / "otra");
    fs::current_path(dir / "otra");
    files::locate_from("ZOLTAM.PAK", (dir / "usr/bin/zoltamires-setup").string(), nullptr,
                       dir.c_str());
    EXPECT_EQ(setup::despedida(), "Ejecutar zoltamires para empezar a jugar.");
    files::reset();
}

TEST_F(Setup, SaveStoppedBeforeTheRenameLeavesTheOldFile) {
    std::ofstream(dir / "kivor.cfg") << kCfg;
    ASSERT_EQ(setup::LeeConfiguracion("kivor.cfg"), 0);
    setup::INTERLACE = 1;
    EXPECT_TRUE(detenido_antes_de_renombrar(setup::save));
    EXPECT_EQ(lee(dir / "kivor.cfg"), kCfg);
    setup::save();
    EXPECT_NE(lee(dir / "kivor.cfg").find("Interlace: YES\r\n"), std::string::npos);
}

TEST(SetupConfig, ReadsWhatFitsAndRefusesWhatDoesNot) {
    std::string bien = kCfg;
    EXPECT_EQ(setup::LeeConfiguracionDe(bien, "kivor.cfg"), 0);
    EXPECT_EQ(setup::MODO, 1);
    EXPECT_EQ(setup::TPlayer1[3], 77); // right comes before left in the file
    EXPECT_EQ(setup::TPlayer1[2], 75);
    EXPECT_EQ(setup::TeclasDefinidas, 1);

    std::string otro = bien;
    otro.replace(otro.find("x640x480x256"), 12, "x1024x768x256");
    EXPECT_EQ(setup::LeeConfiguracionDe(otro, "kivor.cfg"), -1);

    // values far outside any scan code are kept as read, without overflow
    std::string grandes = bien;
    grandes.replace(grandes.find("P1UP: 72"), 8, "P1UP: -2147483648");
    grandes.replace(grandes.find("Interlace: NO"), 13, "Interlace:yes");
    EXPECT_EQ(setup::LeeConfiguracionDe(grandes, "kivor.cfg"), 0);
    EXPECT_EQ(setup::TPlayer1[0], INT32_MIN);
    EXPECT_EQ(setup::INTERLACE, 0);

    const std::pair<std::string, std::string> malos[] = {
        {"P1UP: 72", "P1UP: 2147483648"},
        {"P1UP: 72", "P1UP: 99999999999999999999999"},
        {"P1UP: 72", "P1UP: x"},
        {"JOY_CENTROX", "JOY_CENTRO_X"},
        {"Sound: NO", "Sound: " + std::string(60, 'S')},
    };
    for (const auto &[de, a] : malos) {
        std::string t = bien;
        t.replace(t.find(de), de.size(), a);
        TrapFatal trap;
        try {
            setup::LeeConfiguracionDe(t, "kivor.cfg");
            ADD_FAILURE() << "accepted " << a;
        } catch (const FatalError &e) {
            EXPECT_NE(std::string(e.what()).find("kivor.cfg"), std::string::npos) << e.what();
        }
    }
    TrapFatal trap;
    EXPECT_THROW(setup::LeeConfiguracionDe(bien.substr(0, bien.size() / 2), "kivor.cfg"),
                 FatalError);
}

} // namespace

namespace {

// The panels of the main screen, as placed and coloured on the text screen.
struct Celdas {
    const std::vector<uint16_t> &c;
    uint8_t car(int x, int y) const { return uint8_t(c[(y - 1) * 80 + x - 1] & 0xFF); }
    uint8_t attr(int x, int y) const { return uint8_t(c[(y - 1) * 80 + x - 1] >> 8); }
    std::string texto(int x, int y, size_t n) const {
        std::string s;
        for (size_t i = 0; i < n; i++) s += char(car(x + int(i), y));
        return s;
    }
};

constexpr uint8_t kTitulo = 0x74, kItem = 0x1F, kElegido = 0x4F;

} // namespace

// Every panel where its table puts it: titles red on grey, items white on blue,
// each frame inside the 80x25 screen with blue around it. Only the menu in use
// shows a highlighted item: the main menu at start, the video mode panel once
// it is entered, and none of the side panels after it is left.
TEST_F(Setup, PanelsAsPlacedAndColouredOnTheScreen) {
    std::ofstream(dir / "kivor.cfg") << kCfg;
    ejecuta({{"Panel Principal", INSTANTANEA},
             kAbajo,
             kAbajo,
             kAbajo,
             kEnter,
             {nullptr, INSTANTANEA},
             kAbajo,
             {nullptr, INSTANTANEA},
             kEsc,
             {nullptr, INSTANTANEA},
             kEsc});
    ASSERT_EQ(instantaneas.size(), 4u);
    Celdas inicio{instantaneas[0]};
    struct Titulo {
        const char *texto;
        int x, y;
    } titulos[] = {{"Panel Principal", 53, 15},
                   {"Sonido", 11, 5},
                   {"Antialiasing", 45, 5},
                   {"Interlace", 47, 10},
                   {"Modo Gr\xA0"
                    "fico",
                    65, 6},
                   {"Monitor de estado", 9, 16}};
    for (const Titulo &t : titulos) {
        EXPECT_EQ(inicio.texto(t.x, t.y, strlen(t.texto)), t.texto);
        EXPECT_EQ(inicio.attr(t.x, t.y), kTitulo) << t.texto;
    }
    struct Item {
        const char *texto;
        int x, y;
    } items[] = {
        {"   Configuraci\xA2n de Sonido   ", 46, 17},
        {"           Exit              ", 46, 24},
        {"  Sound Blaster  ", 6, 7},
        {"  Autodetectar   ", 6, 10},
        {"Desactivado", 46, 6},
        {" Activado  ", 46, 7},
        {"Desactivado", 46, 11},
        {" Activado  ", 46, 12},
        {"320x200x256", 65, 8},
        {"640x480x256", 65, 9},
        {"Modo 640x480", 7, 18},
        {"Sin Sonido       ", 7, 21},
        {"Zoltamires Setup by HALVERD.", 14, 2},
    };
    for (const Item &i : items) {
        EXPECT_EQ(inicio.texto(i.x, i.y, strlen(i.texto)), i.texto);
        // At start only the main menu's first item is highlighted.
        EXPECT_EQ(inicio.attr(i.x, i.y), i.y == 17 && i.x == 46 ? kElegido : kItem) << i.texto;
    }
    // Each main-menu frame row fits the screen and blue surrounds the frame.
    for (int y = 15; y <= 25; y++) EXPECT_EQ(inicio.attr(44, y) >> 4, 7) << "row " << y;
    for (int x = 44; x <= 77; x++) EXPECT_EQ(inicio.attr(x, 25) >> 4, 7) << "column " << x;
    EXPECT_EQ(inicio.attr(43, 20) >> 4, 1);
    EXPECT_EQ(inicio.attr(78, 20) >> 4, 1);
    EXPECT_EQ(inicio.attr(44, 16) >> 4, 7);

    // In the video mode panel: its highlight shows, moves with Down, and goes
    // when the panel is left; the main menu keeps its own.
    Celdas dentro{instantaneas[1]}, abajo{instantaneas[2]}, fuera{instantaneas[3]};
    EXPECT_EQ(dentro.attr(65, 8), kElegido);
    EXPECT_EQ(dentro.attr(65, 9), kItem);
    EXPECT_EQ(dentro.attr(46, 20), kElegido); // "Cambiar Modo de Video"
    EXPECT_EQ(abajo.attr(65, 8), kItem);
    EXPECT_EQ(abajo.attr(65, 9), kElegido);
    EXPECT_EQ(fuera.attr(65, 8), kItem);
    EXPECT_EQ(fuera.attr(65, 9), kItem);
    EXPECT_EQ(fuera.attr(46, 20), kElegido);
}
