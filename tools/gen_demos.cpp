// Records the shipped demos: every stage of the game folder, flown by the
// scripted pilot from a new game's players, in one display mode.
//   gen_demos GAME_DIR WORK_DIR 640x480|320x200
// Writes GAME_DIR/DEMOS/<mode>-FASE<n>.dem. The game runs in WORK_DIR (links to
// the game folder's files and a kivor.cfg for the mode), silent and unpaced.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "flow/demo.h"
#include "flow/fases.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "lib/piloto.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

std::string lee(const fs::path &p) {
    std::string s;
    FILE *f = std::fopen(p.c_str(), "rb");
    for (int c; f && (c = std::fgetc(f)) != EOF;) s += char(c);
    if (f) std::fclose(f);
    return s;
}

int Falla(const std::string &msg) {
    std::fprintf(stderr, "gen_demos: %s\n", msg.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) return Falla("usage: gen_demos GAME_DIR WORK_DIR 640x480|320x200");
    fs::path juego = fs::absolute(argv[1]), trabajo = fs::absolute(argv[2]);
    std::string modo = argv[3];
    if (modo != "640x480" && modo != "320x200") return Falla("unknown mode " + modo);
    std::error_code ec;
    fs::remove_all(trabajo, ec);
    fs::create_directories(trabajo);
    fs::create_directories(juego / "DEMOS");
    for (auto &e : fs::directory_iterator(juego)) {
        std::string n = e.path().filename().string();
        if (n == "kivor.cfg" || n == "Options.cfg" || n == "DEMOS") continue;
        fs::create_symlink(e.path(), trabajo / n);
    }
    std::string cfg = lee(juego / "kivor.cfg");
    size_t at = cfg.find("x640x480x256");
    if (at == std::string::npos) return Falla("kivor.cfg has no display mode line");
    cfg.replace(at, 12, "x" + modo + "x256");
    FILE *o = std::fopen((trabajo / "kivor.cfg").c_str(), "wb");
    if (!o) return Falla("cannot write " + (trabajo / "kivor.cfg").string());
    std::fwrite(cfg.data(), 1, cfg.size(), o);
    std::fclose(o);
    if (chdir(trabajo.c_str()) != 0) return Falla("cannot enter " + trabajo.string());

    char a0[] = "ZOLTAM", a1[] = "-nosound", a2[] = "-norealtime", a3[] = "-ParaTitos";
    char *args[] = {a0, a1, a2, a3, nullptr};
    ArrancaJuego(4, args);
    std::string base = (juego / "DEMOS" / modo).string();
    for (int n = 1; n <= 9; n++) {
        DemoGraba(base.c_str(), 0x5EED0000u + uint32_t(n), true);
        CargaMenusInicio(); // a new game's players
        LiberaMenusInicio();
        piloto::nuevo();
        fase_frame_hook = piloto::frame;
        std::string fase = "FASE" + std::to_string(n);
        JuegaFaseSola(fase.c_str());
        fase_frame_hook = nullptr;
        piloto::suelta_todo();
        plat::pump();
        std::printf("%s: %u frames, mothership fight %.1f s\n", DemoUltimoFichero().c_str(),
                    unsigned(DemoActual().Frames.size()), piloto::frames_pelea() / 40.0);
    }
    DemoApaga();
    TerminaJuego();
    return 0;
}
