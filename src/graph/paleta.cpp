// Palettes on the emulated DAC: entries, fades and the brightness cycle.
#include <cstring>

#include "graph/graph.h"
#include "platform/platform.h"

static uint8_t pal2[768];       // work palette of the fades
static uint8_t pal_brillo[768]; // colours saved at the start of a brightness cycle
// Calls made in the current brightness cycle; 0 means no cycle is running.
static int contador_brillo = 0;

void setpalette(uint8_t first, uint8_t last, const uint8_t *pal) {
    for (int i = first; i <= last; i++)
        plat::set_dac(i, pal[3 * i] & 63, pal[3 * i + 1] & 63, pal[3 * i + 2] & 63);
}

void getrgb(uint8_t index, uint8_t *pal) {
    plat::get_dac(index, &pal[3 * index], &pal[3 * index + 1], &pal[3 * index + 2]);
}

static void oscurece(uint8_t first, uint8_t last, uint8_t *p) {
    for (int i = 3 * first; i < 3 * (last + 1); i++)
        if (p[i] > 0) p[i]--;
}

// Steps each component of the colour now in the DAC one level towards objetivo, and a component
// above objetivo drops straight to it: DAC 40 with target 12 gives 12, and DAC 10 gives 11.
static void aclara(uint8_t first, uint8_t last, const uint8_t *objetivo) {
    for (int i = first; i <= last; i++) {
        getrgb(uint8_t(i), pal2);
        for (int k = 3 * i; k < 3 * i + 3; k++)
            pal2[k] = pal2[k] < objetivo[k] ? uint8_t(pal2[k] + 1) : objetivo[k];
    }
}

void fade_out(uint8_t first, uint8_t last, int16_t time, const uint8_t *pal) {
    std::memcpy(pal2, pal, sizeof pal2);
    // 64 one-level steps take any 6-bit component from 63 to 0; time is hundredths of a second per
    // step, and 0 or less means no wait.
    for (int paso = 0; paso < 64; paso++) {
        plat::delay_ms(time > 0 ? uint32_t(time) * 10 : 0);
        oscurece(first, last, pal2);
        setpalette(first, last, pal2);
    }
}

// Does one step, darkening the caller's palette in place so that repeated calls fade it; the time
// argument is ignored.
void fade_out1(uint8_t first, uint8_t last, int16_t, uint8_t *pal) {
    oscurece(first, last, pal);
    setpalette(first, last, pal);
}

void fade_in(uint8_t first, uint8_t last, int16_t time, const uint8_t *pal) {
    for (int paso = 0; paso < 64; paso++) {
        plat::delay_ms(time > 0 ? uint32_t(time) * 10 : 0);
        aclara(first, last, pal);
        setpalette(first, last, pal2);
    }
}

void fade_in1(uint8_t first, uint8_t last, int16_t, const uint8_t *pal) {
    aclara(first, last, pal);
    setpalette(first, last, pal2);
}

// The first call saves the palette, and each of the first seven calls raises every component of
// colours 1 to 255 by one; the eighth call restores the saved colours and ends the cycle.
void cambia_brillo_monitor(uint8_t *pal) {
    bool restaura = false;
    if (contador_brillo == 0) {
        std::memcpy(pal_brillo, pal, sizeof pal_brillo);
        contador_brillo = 1;
    } else if (++contador_brillo == 8) {
        std::memcpy(pal, pal_brillo, sizeof pal_brillo);
        contador_brillo = 0;
        restaura = true;
    }
    if (!restaura)
        for (int i = 3; i < 768; i++)
            if (pal[i] < 63) pal[i]++;
    setpalette(0, 255, pal);
}
