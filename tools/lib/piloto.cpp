#include "piloto.h"

#include <utility>
#include <vector>

#include "game/nodrizas.h"
#include "game/player.h"
#include "graph/block.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace piloto {

namespace {

constexpr uint8_t ESC = 0x01, LEFT = 0x4B, RIGHT = 0x4D, CTRL = 0x1D, ALT = 0x38, RSHIFT = 0x36;

bool extendida(uint8_t sc) {
    return sc == LEFT || sc == RIGHT;
}

long frames = 0;
bool nodriza_vista = false;
std::vector<std::pair<uint8_t, long>> soltar; // key, frame to release it

void pulsa(uint8_t sc) {
    plat::test::press_key(sc, extendida(sc));
}
void suelta(uint8_t sc) {
    plat::test::release_key(sc, extendida(sc));
}

} // namespace

void nuevo() {
    frames = 0;
    nodriza_vista = false;
    soltar.clear();
}

bool en_estadisticas() {
    if (!Player1.Vidas || !nodriza_vista) return false;
    return Player1.y + Player1.Spr[Player1.Frame]->height + 100 <= 0;
}

namespace {

void pilota(long f) {
    for (auto it = soltar.begin(); it != soltar.end();) {
        if (f >= it->second) {
            suelta(it->first);
            it = soltar.erase(it);
        } else {
            ++it;
        }
    }
    if (ListaNodrizasPantalla && ListaNodrizasPantalla->PrimerHijo) nodriza_vista = true;
    if (en_estadisticas()) {
        pulsa(ESC);
        return;
    }
    if (Player1.y < 0) { // flying off at the stage end
        suelta(CTRL), suelta(LEFT), suelta(RIGHT);
        return;
    }
    pulsa(CTRL);
    bool derecha = (f / 70) % 2 == 0;
    pulsa(derecha ? RIGHT : LEFT);
    suelta(derecha ? LEFT : RIGHT);
    auto toca = [&](uint8_t sc) {
        pulsa(sc);
        soltar.push_back({sc, f + 6});
    };
    if (f % 400 == 200) toca(ALT);
    if (f % 900 == 450) toca(RSHIFT);
}

} // namespace

void frame() {
    pilota(++frames);
    plat::pump(); // the keys reach the next frame, whatever the pace of the pumps
}

void suelta_todo() {
    for (uint8_t sc : {ESC, LEFT, RIGHT, CTRL, ALT, RSHIFT}) suelta(sc);
    soltar.clear();
}

} // namespace piloto
