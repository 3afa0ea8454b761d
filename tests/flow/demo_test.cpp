// Demos on the fixture stage: a recorded run replays to the same final state, the
// golden checksums hold in both display modes, an edited frame desyncs at the
// next checksum, and damaged files are refused naming the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flow/demo.h"
#include "flow/fases.h"
#include "flow/fixture.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "game/globales.h"
#include "game/player.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"
#include "support/fatal.h"

namespace {

constexpr uint8_t ESC = 0x01, CTRL = 0x1D, ALT = 0x38, UP = 0x48, LEFT = 0x4B, RIGHT = 0x4D;
constexpr int FRAMES_PILOTO = 420;

bool extendida(uint8_t sc) {
    return sc == UP || sc == LEFT || sc == RIGHT;
}

// Fire held, sweeping, a special weapon once, Esc at the end: once per frame.
int frame_piloto = 0;
void piloto() {
    int f = ++frame_piloto;
    auto tecla = [](uint8_t sc, bool abajo) {
        if (abajo)
            plat::test::press_key(sc, extendida(sc));
        else
            plat::test::release_key(sc, extendida(sc));
    };
    tecla(CTRL, true);
    bool derecha = (f / 50) % 2 == 0;
    tecla(derecha ? RIGHT : LEFT, true);
    tecla(derecha ? LEFT : RIGHT, false);
    tecla(ALT, f == 120);
    if (f >= FRAMES_PILOTO) tecla(ESC, true);
    plat::pump(); // the keys reach the next frame, whatever the pace of the pumps
}

void suelta_todo() {
    for (uint8_t sc : {ESC, CTRL, ALT, UP, LEFT, RIGHT}) plat::test::release_key(sc, extendida(sc));
    plat::pump();
}

struct Final {
    int16_t x, y, energia;
    int32_t puntos;
    uint32_t suma;
    bool operator==(const Final &) const = default;
};
Final final_de_fase() {
    return {Player1.x, Player1.y, Player1.Energia, Player1.Puntuacion, SumaEstado()};
}

// Starts the game in a fixture folder with the stages in `modo`.
std::string arranca(const char *modo) {
    std::string dir = fx::game_dir();
    fx::write_text(dir + "/kivor.cfg", fx::kivor_cfg(modo));
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
    char a0[] = "ZOLTAM", a1[] = "-nosound", a2[] = "-norealtime", a3[] = "-ParaTitos";
    char *argv[] = {a0, a1, a2, a3, nullptr};
    ArrancaJuego(4, argv);
    std::memset(RASTREO, 0, sizeof RASTREO); // nothing held over from an earlier test
    ContadorEntrada = 0;
    CargaMenusInicio(); // a new game's players
    LiberaMenusInicio();
    return dir;
}

// Records FASE1 with the pilot and a fixed seed; the demo and the state it ends in.
Demo graba(const std::string &dir, Final *fin) {
    DemoGraba((dir + "/run").c_str(), 1234, true);
    frame_piloto = 0;
    fase_frame_hook = piloto;
    JuegaFaseSola("FASE1");
    fase_frame_hook = nullptr;
    *fin = final_de_fase();
    suelta_todo();
    Demo d;
    CargaDemo((dir + "/run-FASE1").c_str(), &d);
    return d;
}

// Plays the demo back in the running game; the frame of the first difference.
uint32_t reproduce(const Demo &d, Final *fin = nullptr) {
    DemoReproduceDe(d, true);
    ReproduceDemo();
    uint32_t desync = DemoDesincronia();
    if (fin) *fin = final_de_fase();
    DemoApaga();
    suelta_todo();
    return desync;
}

std::string lista(const Demo &d) {
    std::string s;
    for (const SumaDemo &x : d.Sumas)
        s += std::to_string(x.Frame) + ":" + std::to_string(x.Suma) + " ";
    return s + "final:" + std::to_string(d.SumaFinal);
}

// The fixture stage flown by the pilot. A change in the game's rules or drawing
// shows up here as a different checksum; record again only on purpose.
// In 320x200 the stage reaches its end first: Esc then waits for the ships to
// fly off.
struct Dorada {
    const char *modo;
    size_t frames;
    const char *sumas;
};
const Dorada DORADAS[] = {
    {"x640x480x256", FRAMES_PILOTO + 1,
     "100:2017548798 200:972671436 300:2549074218 400:4163208363 final:3429279772"},
    {"x320x200x256", 459,
     "100:1350290048 200:225841854 300:1781015017 400:1321729571 final:1388606617"},
};

// Named by its mode in the test list, not as bytes.
void PrintTo(const Dorada &d, std::ostream *os) {
    *os << d.modo;
}

class GoldenDemo : public testing::TestWithParam<Dorada> {};

TEST_P(GoldenDemo, RecordsTheGoldenChecksumsAndReplaysThem) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string dir = arranca(GetParam().modo);
    Final grabado;
    Demo d = graba(dir, &grabado);
    EXPECT_EQ(d.Frames.size(), GetParam().frames);
    EXPECT_EQ(lista(d), GetParam().sumas);

    // Played back in the same run of the program, after the stage it came from.
    Final reproducido;
    EXPECT_EQ(reproduce(d, &reproducido), 0u);
    EXPECT_EQ(reproducido, grabado);

    // A key held at frame 150 moves the ship: the checksum of frame 200 differs.
    Demo editada = d;
    editada.Frames[149].Teclas[UP / 8] |= uint8_t(1 << (UP % 8));
    EXPECT_EQ(reproduce(editada), 200u);
    // A demo that ends early runs out of input: the frame after its end.
    Demo corta = d;
    corta.Frames.resize(300);
    corta.Sumas.resize(3);
    EXPECT_EQ(reproduce(corta), 301u);

    TerminaJuego();
    ASSERT_EQ(chdir(cwd), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, GoldenDemo, testing::ValuesIn(DORADAS),
                         [](const testing::TestParamInfo<Dorada> &i) {
                             return std::string(i.param.modo).substr(1, 7);
                         });

// ---- The reader ------------------------------------------------------------

Demo pequena() {
    Demo d{};
    std::strcpy(d.Fase, "FASE1");
    d.Modo = 0x101;
    d.Semilla = 7;
    for (auto &j : d.Jugadores) {
        std::strcpy(j.Armas[0].NombreTipo, "METRALLETA_UP");
        j.Satelites.push_back({"SAT", 1, 2, 90, 0});
    }
    FrameDemo f{};
    f.Teclas[3] = 0x20;
    d.Frames.assign(250, f);
    d.Frames[120].RatonX = 5;
    d.Sumas = {{100, 11}, {200, 22}};
    d.SumaFinal = 33;
    return d;
}

std::string carga(const std::vector<uint8_t> &b) {
    std::string dir = fx::temp_dir();
    std::string f = dir + "/x.dem";
    fx::write_file(f, b);
    TrapFatal trap;
    try {
        Demo d;
        CargaDemo(f.c_str(), &d);
    } catch (const FatalError &e) {
        std::string m = e.what();
        EXPECT_NE(m.find(f), std::string::npos) << m; // names the file
        return m;
    }
    return "";
}

TEST(DemoFile, RoundTripIsCompactAndExact) {
    Demo d = pequena();
    std::vector<uint8_t> b = EscribeDemo(d);
    EXPECT_LT(b.size(), 1000u); // 250 frames in three runs
    Demo e;
    std::string err;
    ASSERT_TRUE(LeeDemo(b.data(), b.size(), &e, &err)) << err;
    EXPECT_EQ(EscribeDemo(e), b);
    EXPECT_EQ(e.Frames, d.Frames);
    EXPECT_EQ(e.Jugadores[1].Satelites[0].Angulo, 90);
    EXPECT_EQ(carga(b), "");
}

TEST(DemoFile, DamagedTruncatedOrForeignFilesAreRefused) {
    const std::vector<uint8_t> b = EscribeDemo(pequena());
    auto con = [&](size_t at, uint8_t v) {
        auto c = b;
        c[at] = v;
        return c;
    };
    struct Caso {
        std::vector<uint8_t> datos;
        const char *motivo;
    } casos[] = {
        {{'M', 'Z', 0, 0, 0, 0, 0}, "no es una demo"},
        {con(4, 9), "version 9 no soportada"},
        {std::vector<uint8_t>(b.begin(), b.begin() + b.size() / 2), "fichero truncado"},
        {std::vector<uint8_t>(b.begin(), b.end() - 1), "fichero truncado"},
        {[&] {
             auto c = b;
             c.push_back(0);
             return c;
         }(),
         "datos sobrantes"},
        {con(6, 200), "nombre demasiado largo"},
        {con(12, 0x99), "modo de video desconocido"},
    };
    for (const Caso &c : casos) {
        std::string m = carga(c.datos);
        EXPECT_NE(m.find(c.motivo), std::string::npos) << c.motivo << " -> " << m;
    }
    EXPECT_NE(carga({}).find("no es una demo"), std::string::npos);

    TrapFatal trap;
    EXPECT_THROW(CargaDemo("/nonexistent/none", nullptr), FatalError);
}

TEST(DemoFile, OptionsWithoutANameAreRefused) {
    for (const char *op : {"-record", "-playdemo", "-timedemo"}) {
        char a0[] = "ZOLTAM";
        char *argv[] = {a0, const_cast<char *>(op), nullptr};
        TrapFatal trap;
        try {
            gestiona_argumentos(2, argv);
            ADD_FAILURE() << op;
        } catch (const FatalError &e) {
            EXPECT_NE(std::string(e.what()).find(op), std::string::npos) << e.what();
        }
    }
    DemoApaga();
}

} // namespace
