/*
 * Builds a throwaway game directory for the flow tests and drives the game inside it. paleta feeds
 * both the pictures made by pcx and the shade tables stored in the archive. game_dir gathers
 * pictures, scripts, the map and those tables into a name-keyed map, packs them with pak and
 * writes them, with kivor.cfg, into a directory from temp_dir that is removed at process exit.
 * Guion collects steps that the platform's pump hook runs one at a time through the file-level
 * pointer activo. corre installs a script, sends standard output to a file, runs zoltam_main in
 * the directory and then clears the hook with quita.
 */
#include "flow/fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "flow/main.h"
#include "graph/transpa.h"
#include "runtime/memoria.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace fx {

// Built into a static table of 256 RGB triples in the 0-63 range on the first call, then reused.
// Entry i has hue i % 6 and brightness 63 - (i / 6) % 32, so i = 7 gives h = 1, v = 62 and the
// triple (62, 62, 15). The named entries after the loop overwrite the wheel.
const uint8_t *paleta() {
    static uint8_t p[768];
    static bool hecho = false;
    if (!hecho) {
        for (int i = 0; i < 256; i++) {
            // A wheel of bright hues, darker towards the end of each group of 32.
            int h = i % 6, v = 63 - (i / 6) % 32;
            int r = (h == 0 || h == 1 || h == 5) ? v : v / 4;
            int g = (h == 1 || h == 2 || h == 3) ? v : v / 4;
            int b = (h == 3 || h == 4 || h == 5) ? v : v / 4;
            p[i * 3] = static_cast<uint8_t>(r);
            p[i * 3 + 1] = static_cast<uint8_t>(g);
            p[i * 3 + 2] = static_cast<uint8_t>(b);
        }
        auto set = [](int i, int r, int g, int b) {
            p[i * 3] = static_cast<uint8_t>(r);
            p[i * 3 + 1] = static_cast<uint8_t>(g);
            p[i * 3 + 2] = static_cast<uint8_t>(b);
        };
        set(0, 0, 0, 0);
        set(1, 8, 8, 20);   // dark blue ground
        set(2, 12, 24, 12); // dark green ground
        set(3, 30, 10, 10); // red ship
        set(100, 10, 20, 63);
        set(140, 40, 40, 40);
        set(141, 63, 63, 63);
        set(194, 10, 55, 10);
        set(224, 63, 63, 0);
        set(248, 58, 56, 48);
        hecho = true;
    }
    return p;
}

// Writes a 128-byte PCX header for one 8-bit plane with run-length coding. Bytes 8-11 hold the
// last column and row (w - 1, h - 1), low byte first; byte 65 is the plane count and bytes 66-67
// the bytes per line, which equals w. The corner fields at 4-7 and the rest stay zero. The pixels
// follow, then the 0x0C marker and the 768-byte palette.
Bytes pcx(int w, int h, const std::function<uint8_t(int, int)> &px) {
    Bytes out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[8] = static_cast<uint8_t>((w - 1) & 0xFF);
    out[9] = static_cast<uint8_t>((w - 1) >> 8);
    out[10] = static_cast<uint8_t>((h - 1) & 0xFF);
    out[11] = static_cast<uint8_t>((h - 1) >> 8);
    out[65] = 1;
    out[66] = static_cast<uint8_t>(w & 0xFF);
    out[67] = static_cast<uint8_t>(w >> 8);
    for (int y = 0; y < h; y++) {
        int x = 0;
        while (x < w) {
            uint8_t c = px(x, y);
            // A run grows while the next pixel in the same row matches. It stops at 63 because the
            // count shares its byte with the two flag bits, and it never crosses a row, since each
            // row is its own scan line.
            int n = 1;
            while (x + n < w && n < 63 && px(x + n, y) == c) n++;
            // A lone pixel is written bare unless both of its high bits are set, because a reader
            // would take such a byte for a count; so it gets a count of one. Three pixels of 5
            // give C3 05, and one pixel of 200 gives C1 C8.
            if (n > 1 || c >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | n));
            out.push_back(c);
            x += n;
        }
    }
    out.push_back(0x0C);
    const uint8_t *p = paleta();
    // Shifting by 2 scales the 0-63 palette to the 0-255 bytes a PCX palette holds, so 63 becomes
    // 252.
    for (int i = 0; i < 768; i++) out.push_back(static_cast<uint8_t>(p[i] << 2));
    return out;
}

Bytes pcx_rotulo(int w, int h, uint8_t c, const char *label) {
    // Label at scale 2 near the top-left corner, a frame around the picture.
    int len = static_cast<int>(std::strlen(label));
    return pcx(w, h, [=](int x, int y) -> uint8_t {
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return 141;
        // Halving turns screen pixels into font cells: x = 34 gives lx = 9, bit column 1 of the
        // label's second character. The x >= 16 and y >= 16 tests are needed because division
        // rounds toward zero, so x = 15 would also give lx = 0.
        int lx = (x - 16) / 2, ly = (y - 16) / 2;
        if (x >= 16 && y >= 16 && ly < 8 && lx < len * 8) {
            uint8_t ch = static_cast<uint8_t>(label[lx / 8]);
            // Characters outside 0-127 show as background; bit 7 of a font row is the glyph's
            // leftmost pixel.
            if (ch < 128 && (plat::font8x8[ch][ly] & (0x80 >> (lx % 8)))) return 141;
        }
        return c;
    });
}

// Lays the archive out as a 4-byte directory offset, the members' bytes back to back from offset
// 4, and then a directory of 1000 zeroed 112-byte entries. Entry i holds the name at +4, cut to 99
// characters plus a terminating zero, and the member's offset and size at +104 and +108, all in
// host byte order.
Bytes pak(const std::vector<std::pair<std::string, Bytes>> &members) {
    Bytes out(4, 0);
    std::vector<std::pair<uint32_t, uint32_t>> pos;
    for (auto &m : members) {
        pos.push_back({static_cast<uint32_t>(out.size()), static_cast<uint32_t>(m.second.size())});
        out.insert(out.end(), m.second.begin(), m.second.end());
    }
    uint32_t dir = static_cast<uint32_t>(out.size());
    std::memcpy(out.data(), &dir, 4);
    Bytes entries(1000 * 112, 0);
    for (size_t i = 0; i < members.size(); i++) {
        uint8_t *e = entries.data() + i * 112;
        std::snprintf(reinterpret_cast<char *>(e + 4), 100, "%s", members[i].first.c_str());
        std::memcpy(e + 104, &pos[i].first, 4);
        std::memcpy(e + 108, &pos[i].second, 4);
    }
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

void write_file(const std::string &path, const Bytes &b) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

void write_text(const std::string &path, const std::string &text) {
    write_file(path, Bytes(text.begin(), text.end()));
}

std::string read_text(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string kivor_cfg(const char *mode) {
    std::string s = std::string("Video Mode: ") + mode + "\r\n";
    s += "Interlace: NO\r\nAntiAliasing: NO\r\nSound: NO\r\n";
    s += "JOY_MAXUP: 10\r\nJOY_MAXDOWN: 900\r\nJOY_MAXLEFT: 10\r\nJOY_MAXRIGHT: 900\r\n";
    s += "JOY_CENTROX: 450\r\nJOY_CENTROY: 450\r\n";
    // Player 1 on the arrows, Ctrl, Alt, Space; player 2 on W S D A, Q, E, R.
    s += "P1UP: 72\r\nP1DOWN: 80\r\nP1RIGHT: 77\r\nP1LEFT: 75\r\n";
    s += "P1FIRE: 29\r\nP1FIRESPECIAL: 56\r\nP1CHANGESPECIAL: 57\r\n";
    s += "P2UP: 17\r\nP2DOWN: 31\r\nP2RIGHT: 32\r\nP2LEFT: 30\r\n";
    s += "P2FIRE: 16\r\nP2FIRESPECIAL: 18\r\nP2CHANGESPECIAL: 19\r\n";
    return s;
}

namespace {

Bytes texto(const std::string &s) {
    return Bytes(s.begin(), s.end());
}

// Fills an ellipse inscribed in the w x h box with c and leaves the corners 0. Doubling the
// coordinates keeps the centre on an integer: dx = 2x - w + 1 is twice the distance from (w - 1) /
// 2, and dx²/w² + dy²/h² <= 1 is multiplied through by w²h². For 16 x 16, pixel (0, 0) gives
// 115200 > 65536 and stays 0.
Bytes sprite(int w, int h, uint8_t c) {
    return pcx(w, h, [=](int x, int y) -> uint8_t {
        int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
        return dx * dx * h * h + dy * dy * w * w <= w * w * h * h ? c : 0;
    });
}

// The shade tables of the fixture palette, built once.
const Bytes &sombras() {
    // Cached in a static and rebuilt only while empty. SaveSombras takes a path, so a unique file
    // is made with mkstemp, its descriptor closed, the file filled, read back whole and deleted.
    static Bytes b;
    if (b.empty()) {
        char name[] = "/tmp/zflow-palXXXXXX";
        int fd = mkstemp(name);
        close(fd);
        SaveSombras(name, paleta());
        std::ifstream f(name, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(f), {});
        std::remove(name);
    }
    return b;
}

// Stage scripts: one enemy kind and pattern, the player's gun, the six special
// weapons, the things the program names. Pictures are small sprites.
const char *const COSAS = R"([ EXPLOSION_PEQUE ]
TimeRetardo: 1
Vida: 6
NumSpr: 1
NameSpr: .\fx\expl.pcx
Sound: NONE
Transparente: NO
Velocidad: 0

[ EXPLOSION_MEDIANA ]
TimeRetardo: 1
Vida: 6
NumSpr: 1
NameSpr: .\fx\expl.pcx
Sound: NONE
Transparente: NO
Velocidad: 0

[ EXPLOSION_GRANDE ]
TimeRetardo: 1
Vida: 6
NumSpr: 1
NameSpr: .\fx\expl.pcx
Sound: NONE
Transparente: NO
Velocidad: 0

[ HUMO ]
TimeRetardo: 1
Vida: 6
NumSpr: 1
NameSpr: .\fx\humo.pcx
Sound: NONE
Transparente: YES
Velocidad: 1

[ NUBE1 ]
TimeRetardo: 1
Vida: 200
NumSpr: 1
NameSpr: .\fx\nube.pcx
Sound: NONE
Transparente: YES
Velocidad: 3

[ NUBE2 ]
TimeRetardo: 1
Vida: 200
NumSpr: 1
NameSpr: .\fx\nube.pcx
Sound: NONE
Transparente: YES
Velocidad: 3

[ NUBE3 ]
TimeRetardo: 1
Vida: 200
NumSpr: 1
NameSpr: .\fx\nube.pcx
Sound: NONE
Transparente: YES
Velocidad: 3
)";

const char *const ITEMS = R"([ VIDA ]
NumSpr: 1
NameSpr: .\fx\item.pcx
)";

const char *const DISPAROS = "[ METRALLETA_UP ]\n"
                             "NumDisparos: 1\nTimeRetardo: 2\nDireccion: UP\nVelocidad: 16\n"
                             "Da\xA4o: 1\nTipoExplosion: EXPLOSION_PEQUE\n"
                             "NumSpr: 1\nNameSpr: .\\fx\\bala.pcx\n"
                             "Transparente: NO\nSound: NONE\n";

std::string dspecial() {
    const char *nombres[] = {"MISIL_UP",        "MISIL_LATERAL_UP", "BOLA_TELEDIRIGIDA",
                             "BARRIDO_LATERAL", "BOMBA_ATOMICA",    "LASER_ID4"};
    std::string s;
    for (const char *n : nombres)
        s += std::string("[ ") + n +
             " ]\nDireccion: UP\nVelocidad: 10\nDa\xA4o: 5\nTipoExplosion: EXPLOSION_PEQUE\n"
             "TimeRetardo: 2\nNumSpr: 1\nNameSpr: .\\fx\\misil.pcx\n"
             "NameDMenu: .\\fx\\icono.pcx\nSound: NONE\n\n";
    return s;
}

const char *const ENEMIGOS = R"([ NAVE_ROJA ]
TimeRetardo: 2
NumSprNormal: 1
NameSpr: .\fx\enemigo.pcx
NumSprDisparo: 0
GeneraItem: NO
Velocidad: 2
Vida: 1
RetardoDisparo: 50
TipoDisparo: NONE
NumExplosiones: 1
TipoExplosion: EXPLOSION_MEDIANA
Colision: YES
Puntuacion: 100
)";

const char *const MOVIMIENTOS = R"([ QUIETO ]
NumMovimientos: 1
NameMovimiento: Parado
)";

// Two stages of the chain on the same ground, then one outside it.
const char *const FASES = R"(Stage table of the test game.
[FASE1]
Mapa: fase.map
Fondo: .\fondos\fondo.pcx
Nubes: YES
Musica: .\MUSIC\fase1.xm
Nodriza: ninguna.nod
X: 320
Y: 50
Lluvia: NO
Codigo: 111

[ FASE2 ]
Mapa: fase.map
Fondo: .\fondos\fondo.pcx
Nubes: NO
Musica: .\MUSIC\fase2.xm
Nodriza: ninguna.nod
X: 0
Y: 0
Lluvia: NO
Codigo: 222

[FASE9]
Mapa: fase.map
Fondo: .\fondos\fondo.pcx
Nubes: NO
Musica: .\MUSIC\fase2.xm
Nodriza: ninguna.nod
X: 0
Y: 0
Lluvia: NO
Codigo: 9999

[SECRETA]
Mapa: fase.map
Fondo: .\fondos\fondo.pcx
Nubes: NO
Musica: .\MUSIC\fase2.xm
Nodriza: ninguna.nod
X: 0
Y: 0
Lluvia: NO
Codigo: 999
)";

// Three enemies in player 1's column, met in the middle of the first pass.
Bytes mapa() {
    // A 32-byte header starts with a fixed 7-byte tag and holds the record count as a 16-bit value
    // at offset 30. Each 64-byte record has x and y at 0 and 2, the enemy kind at 4 and the
    // movement at 34. Records start zeroed, so the names are zero-terminated, and FIN with its
    // zero byte ends the map.
    Bytes b(32, 0);
    std::memcpy(b.data(), "mierda1", 7);
    int16_t n = 3;
    std::memcpy(b.data() + 30, &n, 2);
    int16_t ys[3] = {520, 470, 420};
    for (int16_t y : ys) {
        Bytes r(64, 0);
        int16_t x = 160;
        std::memcpy(r.data(), &x, 2);
        std::memcpy(r.data() + 2, &y, 2);
        std::memcpy(r.data() + 4, "NAVE_ROJA", 9);
        std::memcpy(r.data() + 34, "QUIETO", 6);
        b.insert(b.end(), r.begin(), r.end());
    }
    b.insert(b.end(), {'F', 'I', 'N', 0});
    return b;
}

} // namespace

// Each of the 11 full-screen names gets its own fill, 27 + 7·i: 27 for pe up to 97 for gameove2.
// None of these equals an entry that paleta sets by hand, and an unknown name gives 0.
uint8_t color_pantalla(const std::string &name) {
    static const char *const orden[] = {"pe",     "ppant0",   "ppant1",  "ppant2",
                                        "ppant3", "MPRINCIP", "MOption", "MCompra",
                                        "mcarga", "ganas",    "gameove2"};
    for (int i = 0; i < 11; i++)
        if (name == orden[i]) return static_cast<uint8_t>(27 + 7 * i);
    return 0;
}

namespace {
// Game directories are removed when the process that made them ends (not when a
// forked child of it does).
std::vector<std::string> directorios;
// This is the process id of the first temp_dir caller. A forked child inherits both the exit
// handler and the list, and this check keeps the child's exit from deleting directories the parent
// still uses.
pid_t creador = 0;
void borra_directorios() {
    if (getpid() != creador) return;
    for (auto &d : directorios) std::filesystem::remove_all(d);
}
} // namespace

// mkdtemp replaces the XXXXXX and creates the directory. The exit handler is registered only with
// the first directory, the only time the list is empty.
std::string temp_dir() {
    char tmpl[] = "/tmp/zflow-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    if (directorios.empty()) {
        creador = getpid();
        std::atexit(borra_directorios);
    }
    directorios.push_back(tmpl);
    return tmpl;
}

// Members pass through a std::map keyed by name, so an extra member replaces a default of the same
// name and the archive lists members in sorted order. Player 1's 15 frames are ellipses in 3 and
// player 2's in 100. Each menu screen is a labelled 640x480 picture filled with color_pantalla of
// its name.
std::string game_dir(const std::vector<std::pair<std::string, Bytes>> &extra) {
    std::string dir = temp_dir();
    std::map<std::string, Bytes> m;
    m["pal.pal"] = sombras();
    for (int n = 1; n <= 2; n++)
        for (int i = 1; i <= 15; i++) {
            char name[40];
            std::snprintf(name, sizeof name, ".\\PLAYER%d\\hero%02d.pcx", n, i);
            m[name] = sprite(40, 48, static_cast<uint8_t>(n == 1 ? 3 : 100));
        }
    const char *menus[][2] = {
        {"pe", "PRESENTACION"},   {"ppant0", "PANTALLA 0"},
        {"ppant1", "PANTALLA 1"}, {"ppant2", "PANTALLA 2"},
        {"ppant3", "PANTALLA 3"}, {"MPRINCIP", "MENU: JUGAR CODIGO OPCIONES SALIR"},
        {"MOption", "OPCIONES"},  {"MCompra", "TIENDA"},
        {"mcarga", "CARGANDO"},   {"ganas", "FINAL"},
        {"gameove2", "GAME OVER"}};
    for (auto &p : menus)
        m[std::string(".\\menus\\") + p[0] + ".pcx"] =
            pcx_rotulo(640, 480, color_pantalla(p[0]), p[1]);
    m[".\\menus\\fprin.pcx"] = sprite(32, 32, 224);
    m[".\\menus\\fopt.pcx"] = sprite(24, 24, 224);
    m[".\\MENUS\\start.pcx"] = pcx_rotulo(160, 40, 60, "START");
    m[".\\MENUS\\gameove.pcx"] = pcx_rotulo(200, 40, 61, "GAME OVER");
    m[".\\MENUS\\congratu.pcx"] = pcx_rotulo(200, 40, 62, "BIEN");
    m[".\\MENUS\\vidanodr.pcx"] = pcx_rotulo(100, 10, 63, "");
    m[".\\player1\\navevida.pcx"] = sprite(24, 24, 3);
    m[".\\fx\\expl.pcx"] = sprite(16, 16, 224);
    m[".\\fx\\humo.pcx"] = sprite(16, 16, 140);
    m[".\\fx\\nube.pcx"] = sprite(64, 32, 141);
    m[".\\fx\\bala.pcx"] = sprite(4, 10, 224);
    m[".\\fx\\misil.pcx"] = sprite(6, 14, 141);
    m[".\\fx\\icono.pcx"] = sprite(16, 16, 194);
    m[".\\fx\\item.pcx"] = sprite(16, 16, 100);
    m[".\\fx\\enemigo.pcx"] = sprite(40, 40, 7);
    // The ground: bands of two greens with a bright mark every 100 rows.
    m[".\\fondos\\fondo.pcx"] = pcx(640, 800, [](int x, int y) -> uint8_t {
        // A 4-row mark in 141 covers the first 32 of every 64 columns at rows 0-3, 100-103 and so
        // on. Elsewhere 80-pixel squares alternate, so (40, 10) gets 2 and (40, 90) gets 1.
        if (y % 100 < 4 && x % 64 < 32) return 141;
        return ((x / 80 + y / 80) % 2) ? 1 : 2;
    });
    m["cosas.scr"] = texto(COSAS);
    m["items.scr"] = texto(ITEMS);
    m["Disparos.scr"] = texto(DISPAROS);
    m["DSpecial.scr"] = texto(dspecial());
    m["enemigos.scr"] = texto(ENEMIGOS);
    m["movement.scr"] = texto(MOVIMIENTOS);
    m["fases.scr"] = texto(FASES);
    m["fase.map"] = mapa();
    for (auto &e : extra) m[e.first] = e.second;

    std::vector<std::pair<std::string, Bytes>> members(m.begin(), m.end());
    write_file(dir + "/ZOLTAM.PAK", pak(members));
    write_text(dir + "/kivor.cfg", kivor_cfg());
    return dir;
}

// Goes back to the previous directory whether fn returns or throws. On the throwing path a failed
// chdir back is ignored, so the original exception is the one rethrown.
void in_dir(const std::string &dir, const std::function<void()> &fn) {
    char old[4096];
    if (!getcwd(old, sizeof old)) throw std::runtime_error("getcwd");
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir);
    try {
        fn();
    } catch (...) {
        if (chdir(old) != 0) {
        }
        throw;
    }
    if (chdir(old) != 0) throw std::runtime_error("chdir back");
}

// ---- Scripted input ------------------------------------------------------

namespace {
// State shared by the static hook and the Guion methods: the running script, the pumps since it
// was installed, the keys it holds down for quita to release, and the time limit's start and
// length, where 0 means no limit.
Guion *activo = nullptr;
long n_bombeos = 0;
std::set<uint8_t> pulsadas;
uint32_t inicio_ms = 0;
int limite_ms = 0;

bool extendida(uint8_t sc) {
    return sc == 0x48 || sc == 0x50 || sc == 0x4B || sc == 0x4D;
}
} // namespace

long bombeos() {
    return n_bombeos;
}

Guion &Guion::cuando(std::function<bool()> cond, std::function<void()> accion) {
    pasos_.push_back({std::move(cond), std::move(accion)});
    return *this;
}

Guion &Guion::haz(std::function<void()> accion) {
    // A condition that always holds runs the action at the first pump that reaches this step. The
    // hook completes at most one step per pump, so consecutive haz steps are one pump apart.
    return cuando([] { return true; }, std::move(accion));
}

Guion &Guion::pulsa(uint8_t sc) {
    return haz([sc] {
        // The key is recorded before it is pressed, so quita can release it if the script ends or
        // is cut off while the key is down.
        pulsadas.insert(sc);
        plat::test::press_key(sc, extendida(sc));
    });
}

Guion &Guion::suelta(uint8_t sc) {
    return haz([sc] {
        pulsadas.erase(sc);
        plat::test::release_key(sc, extendida(sc));
    });
}

Guion &Guion::espera(int pumps) {
    // The lambda's call is const and std::function may copy it, so the count lives in a
    // shared_ptr. The condition is checked once per pump while the step is current and first holds
    // on check pumps + 1, so espera(8) lets 8 pumps pass.
    auto n = std::make_shared<int>(0);
    return cuando([n, pumps] { return ++*n > pumps; });
}

Guion &Guion::espera_ms(uint32_t ms) {
    struct Reloj {
        bool en_marcha = false;
        uint32_t desde = 0;
    };
    // The clock starts at the first check, when this step becomes current, not when the script is
    // built. The unsigned subtraction still gives the right gap if the millisecond counter wraps.
    auto r = std::make_shared<Reloj>();
    return cuando([r, ms] {
        if (!r->en_marcha) {
            r->en_marcha = true;
            r->desde = plat::ticks_ms();
        }
        return plat::ticks_ms() - r->desde >= ms;
    });
}

Guion &Guion::toca(uint8_t sc, int pumps) {
    // Held for some pumps and at least a few retraces, so that loops which test
    // keys once per retrace see it.
    // A gap follows, so that a wait for the release has ended before the next press.
    pulsa(sc);
    // toca(sc, 8) holds the key for 8 pumps and then 60 ms, and keeps it released for 8 pumps and
    // then 40 ms.
    espera(pumps);
    espera_ms(60);
    suelta(sc);
    espera(pumps);
    return espera_ms(40);
}

// Runs on every platform pump. It counts the pump even with no script, ends the process once the
// deadline has passed, and otherwise tests only the current step's condition.
void Guion::hook() {
    n_bombeos++;
    Guion *g = activo;
    if (!g) return;
    if (limite_ms && plat::ticks_ms() - inicio_ms > static_cast<uint32_t>(limite_ms)) {
        std::fprintf(stderr, "script stuck at step %zu of %zu\n", g->hecho_, g->pasos_.size());
        // _Exit skips atexit handlers, so the game directories, including stdout.txt of the one
        // being run, stay on disk.
        std::_Exit(3);
    }
    if (g->hecho_ >= g->pasos_.size()) return;
    Paso &p = g->pasos_[g->hecho_];
    if (p.cond()) {
        // The counter moves on before the action runs, so if the action leads to a pump, the
        // re-entered hook goes to the next step instead of repeating this one.
        g->hecho_++;
        p.accion();
    }
}

void Guion::instala() {
    activo = this;
    // Only the pump count is reset, not hecho_, so a script installed a second time carries on
    // from where it stopped.
    n_bombeos = 0;
    plat::test::set_pump_hook(hook);
}

void Guion::quita() {
    activo = nullptr;
    limite_ms = 0;
    plat::test::set_pump_hook(nullptr);
    // Static because it clears the shared state whichever script was active; the final pump comes
    // after the releases, with no hook installed.
    for (uint8_t sc : pulsadas) plat::test::release_key(sc, extendida(sc));
    pulsadas.clear();
    plat::pump();
}

std::string corre(const std::string &dir, const std::vector<const char *> &args, Guion &g,
                  int limite_s) {
    // argv starts with the program name and ends with a null pointer that argc does not count, as
    // main expects.
    std::vector<char *> argv{const_cast<char *>("ZOLTAM")};
    for (const char *a : args) argv.push_back(const_cast<char *>(a));
    argv.push_back(nullptr);
    // Fatal messages go to the captured output: show them where they can be read.
    gerror_trap = [](const char *m) { std::fprintf(stderr, "GERROR: %s\n", m); };
    g.instala();
    inicio_ms = plat::ticks_ms();
    limite_ms = limite_s * 1000;
    // The program's standard output goes to a file for the length of the run.
    std::fflush(stdout);
    // Kept in the game directory, so that it goes with it also after a fatal exit.
    std::string salida = dir + "/stdout.txt";
    // Buffered test output was flushed first, so it reaches the real stdout. Descriptor 1 is saved
    // with dup and replaced by the file, and the file's own descriptor is closed, leaving fd 1 as
    // its only holder.
    int fd = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int guardado = dup(1);
    dup2(fd, 1);
    close(fd);
    in_dir(dir, [&] { zoltam_main(static_cast<int>(argv.size()) - 1, argv.data()); });
    // Flushing before fd 1 is restored puts the game's last buffered lines into the file. The file
    // is then read and deleted, and the trap and the hook are removed.
    std::fflush(stdout);
    dup2(guardado, 1);
    close(guardado);
    std::string out = read_text(salida);
    std::remove(salida.c_str());
    gerror_trap = nullptr;
    Guion::quita();
    return out;
}

void guarda_frame(const char *name) {
#ifdef ZOLTAM_BINARY_DIR
    std::string d = std::string(ZOLTAM_BINARY_DIR) + "/flow-frames";
#else
    std::string d = "/tmp/flow-frames";
#endif
    mkdir(d.c_str(), 0755);
    plat::test::save_png((d + "/" + name + ".png").c_str());
}

// Counts the pixels of video memory equal to c, over width times height. 30720 matches on a
// 640x480 screen give 0.1, and no video mode gives 0.
double proporcion_color(uint8_t c) {
    int w = plat::video_width(), h = plat::video_height();
    if (w <= 0 || h <= 0) return 0;
    const uint8_t *v = plat::video_memory();
    long n = 0;
    for (long i = 0; i < static_cast<long>(w) * h; i++) n += v[i] == c;
    return static_cast<double>(n) / (static_cast<double>(w) * h);
}

} // namespace fx
