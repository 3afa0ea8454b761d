#include "game/lluvia.h"

#include <cstdlib>
#include <cstring>

#include "game/globales.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/reloj.h"
#include "runtime/sound.h"

RegLluvia Lluvia;

// Frames since the last drop was added; one new drop every eighth frame.
static int16_t ContadorGotas = 0;

void LluviaReiniciaContador() {
    ContadorGotas = 0;
}

namespace {

// Drawn from on the tick thread; set back by the main loop at a stage's start.
std::atomic<uint32_t> EstadoClima{0x2545F491u};
uint16_t ContadorSonido = 0; // ticks since the rain sound was last started; tick thread only

uint32_t AzarClima() {
    uint32_t x = EstadoClima.load(std::memory_order_relaxed); // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EstadoClima.store(x, std::memory_order_relaxed);
    return x >> 1;
}

} // namespace

void SemillaClima(uint32_t semilla) {
    EstadoClima.store(semilla ? semilla : 0x2545F491u, std::memory_order_relaxed);
}

void ClimaLluvia() {
    if (!ESTA_JUGANDO) return;
    // The main program's rain code only touches Rayo while it is not 0, and this
    // is the only place that moves it from 0.
    if (AzarClima() % 200 == 100 && Lluvia.Activa && AzarClima() % 3 == 0 && Lluvia.Rayo == 0) {
        Lluvia.Rayo = 1;
        PlaySonido(Lluvia.SonidoRayo, static_cast<uint8_t>(INIT_CHANEL + 11));
    }
    if (ContadorSonido == 50) {
        if (Lluvia.Activa) PlaySonido(Lluvia.SonidoLluvia, static_cast<uint8_t>(INIT_CHANEL + 12));
        ContadorSonido = 0;
    } else {
        ContadorSonido++;
    }
}

void ReiniciaLluvia() {
    SemillaClima(0);
    Lluvia.Rayo = 0;
    Lluvia.ContadorRayo = 0;
    Lluvia.VientoSube = 0;
    Lluvia.NumGotas = 0;
    Lluvia.Viento = 5 * 65536;
    LluviaReiniciaContador();
}

static inline int32_t Pixeles(int32_t fijo) {
    return fijo / 65536;
} // rounds toward zero

static void CreaGota(Gota &g) {
    int r1 = rand();
    int r2 = rand();
    int r3 = rand();
    g.x = ((r1 % (XMAX + 50)) - 25) * 65536;
    g.y = (r2 % YMAX) - 25;
    g.Vida = int16_t((r3 % 100) + 25);
    g.Estado = 0;
}

void InitLluvia() {
    ReiniciaLluvia(); // the spawn counter is still 0 at start-up
    Lluvia.Activa = 1;
    // The shade tables hand the flash palette over through PalRayoDestino; take the
    // copy they already hold too, whichever of the two starts first.
    memcpy(Lluvia.PalRayo, PalRayoSombras, sizeof Lluvia.PalRayo);
    PalRayoDestino = Lluvia.PalRayo;
    Lluvia.SonidoLluvia = LoadSonido(".\\WAV\\LLUVIA.WAV");
    Lluvia.SonidoRayo = LoadSonido(".\\WAV\\Rayo.WAV");
    ClimaReloj = ClimaLluvia;
}

static void NuevasGotas() {
    if (ContadorGotas != 7) {
        ContadorGotas++;
        return;
    }
    ContadorGotas = 0;
    int16_t limite = MODO == 19 ? MAX_GOTAS_13H : MAX_GOTAS;
    if (Lluvia.NumGotas < limite) {
        Gota &g = Lluvia.Gotas[Lluvia.NumGotas++];
        CreaGota(g);
        g.xAnt = g.x;
        g.yAnt = g.y;
    }
}

static void GestionaRayo() {
    if (Lluvia.Rayo == 0) return;
    Lluvia.ContadorRayo++;
    wait_retrace();
    if (Lluvia.ContadorRayo < 5) {
        setpalette(0, 255, Lluvia.PalRayo);
        return;
    }
    setpalette(0, 255, pal);
    if (Lluvia.ContadorRayo == 6) {
        Lluvia.ContadorRayo = 0;
        uint8_t r = uint8_t(Lluvia.Rayo + 1);
        Lluvia.Rayo = r == 4 ? 0 : r;
    }
}

static void GestionaViento() {
    int32_t w = Pixeles(Lluvia.Viento);
    if (Lluvia.VientoSube) {
        if (w < 5)
            Lluvia.Viento += 1000;
        else
            Lluvia.VientoSube = 0;
    } else {
        if (w > -5)
            Lluvia.Viento -= 1000;
        else
            Lluvia.VientoSube = 1;
    }
}

void GestionaLluvia() {
    if (!Lluvia.Activa) return;
    NuevasGotas();
    GestionaRayo();
    GestionaViento();

    const int32_t limiteSalpicadura = MODO == 19 ? 3 : 2;
    const int16_t ancho = int16_t(Pixeles(Lluvia.Viento));
    int16_t n = Lluvia.NumGotas;
    if (n > MAX_GOTAS) n = MAX_GOTAS;
    for (int16_t i = 0; i < n; i++) {
        Gota &g = Lluvia.Gotas[i];
        if (g.Estado == 0) {
            g.xAnt = g.x;
            g.yAnt = g.y;
            g.Vida = int16_t(g.Vida - 5);
            g.x += Lluvia.Viento;
            g.y += 5;
            if (g.Vida <= 0) {
                g.x = 1;
                g.y = 1;
                g.Estado = 1;
            } else {
                int16_t x = int16_t(Pixeles(g.x));
                int16_t y = int16_t(g.y);
                line_per_trans(x, y, int16_t(x + ancho), int16_t(y + 2), 47);
            }
        } else if (g.x == limiteSalpicadura) {
            CreaGota(g);
        } else {
            elipse_normal(int16_t(Pixeles(g.xAnt)), int16_t(g.yAnt), int16_t(g.x), int16_t(g.y),
                          47);
            g.x++;
            g.y++;
        }
    }
}
